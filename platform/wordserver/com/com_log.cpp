/*
 * Adds the invoke flags and the ids of named arguments to the line callLine builds and appends it
 * to the path takeOverCallLog stored; until that has run, the path is empty and nothing is logged.
 */
#include "com_log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/translation.h"
#include "platform/runtime/paths.h"
#include "platform/wordserver/host_file.h"

namespace orv::word::com {
namespace {

std::filesystem::path& logFile() {
    static std::filesystem::path file;
    return file;
}

}  // namespace

void takeOverCallLog() {
    logFile() = runtime::environmentPath("ORVENDA_WORD_LOG");
    // The path has to be read before this point. Both the C runtime's copy of the variable and the
    // process environment are cleared, so a later callLogFile finds no name.
    _wputenv(L"ORVENDA_WORD_LOG=");
    SetEnvironmentVariableW(L"ORVENDA_WORD_LOG", nullptr);
}

void logComCall(std::string_view on, CallKind kind, std::string_view member,
                std::span<const ole::Arg> args, WORD flags, const DISPPARAMS& params) {
    if (logFile().empty())
        return;
    std::string line = callLine(on, kind, member, args);
    // The document server's line ends in "}\n"; how the call came goes before that.
    line.resize(line.size() - 2);
    line += ",\"flags\":" + std::to_string(flags) + ",\"named\":[";
    for (UINT i = 0; i < params.cNamedArgs; ++i) {
        if (i > 0)
            line += ',';
        line += std::to_string(params.rgdispidNamedArgs[i]);
    }
    line += "]}\n";
    if (!appendToFile(logFile(), line)) {
        static bool reported = false;
        if (!reported)
            std::fprintf(stderr, "orvenda-word-server: %s\n", tr("cannot write the call log"));
        reported = true;
    }
}

}  // namespace orv::word::com
