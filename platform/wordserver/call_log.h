#pragma once
// The server's call log, for tests and scripted runs: with ORVENDA_WORD_LOG=FILE every
// member call appends one JSON object as a line, before the call runs (so failing calls
// are logged too):
//   {"on":"range","kind":"call","member":"insertafter","args":["Иванов"]}
// "on" names the object, "member" is spelled as passed; arguments are JSON numbers,
// booleans and UTF-8 strings, null for an omitted one.

#include <span>
#include <string>
#include <string_view>

#include "common/automation.h"

namespace orv::word {

enum class CallKind { Get, Put, Call };

std::string callLine(std::string_view on, CallKind kind, std::string_view member,
                     std::span<const ole::Arg> args);

// The log file ORVENDA_WORD_LOG names now; empty when there is none. The application
// reads it once, when it starts.
std::string callLogFile();

// Appends the call's line to `file`, when one is named.
void logCall(const std::string& file, std::string_view on, CallKind kind, std::string_view member,
             std::span<const ole::Arg> args);

}  // namespace orv::word
