#pragma once
// The call log of the server behind COM: the document server's line for each member
// call (see call_log.h), with how the call came: "flags", the DISPATCH_* bits, and
// "named", the ids of its named arguments; for example
//   {"on":"font","kind":"put","member":"size","args":[12],"flags":4,"named":[-3]}
// The server takes ORVENDA_WORD_LOG over at start, so each call is logged once.

// Our headers first: the Windows headers define MK_E_UNAVAILABLE and its kin as macros,
// which would garble the constants of the same names declared there.
#include "common/automation.h"

#include <windows.h>

#include <oaidl.h>

#include <span>
#include <string_view>

#include "platform/wordserver/call_log.h"

namespace orv::word::com {

// Moves ORVENDA_WORD_LOG from the environment to the COM log.
void takeOverCallLog();

void logComCall(std::string_view on, CallKind kind, std::string_view member,
                std::span<const ole::Arg> args, WORD flags, const DISPPARAMS& params);

}  // namespace orv::word::com
