#pragma once
// The member table (platform/wordserver/word_members.h) as COM reads it: GetIDsOfNames
// looks a name up among its object's rows, Invoke checks how the row is invoked and
// hands the call to the in-process object.

// Our headers first: the Windows headers define MK_E_UNAVAILABLE and its kin as macros,
// which would garble the constants of the same names declared there.
#include "common/automation.h"

#include <windows.h>

#include <oaidl.h>

#include <string_view>

#include "platform/wordserver/call_log.h"
#include "platform/wordserver/word_members.h"

namespace orv::word::com {

using word::findMember;
// The row of `name` (any case) on `on`, if it has one.
const MemberRow* findMember(WordObject on, std::wstring_view name);

// Whether `flags` are the ones the member takes; a write must also name DISPID_PROPERTYPUT.
bool accepts(const MemberRow& member, WORD flags, const DISPPARAMS& params);

// What the call log says of it.
CallKind callKind(const MemberRow& member);

}  // namespace orv::word::com
