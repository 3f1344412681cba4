/*
 * Splits the process's wide command line into paths, ignoring both parameters.
 */
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "tests/support/program_arguments.h"

namespace orv::test {

std::vector<std::filesystem::path> programArguments(int, char**) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::filesystem::path> args;
    // CommandLineToArgvW gives null on failure, and the list then stays empty.
    for (int i = 0; words != nullptr && i < count; ++i) args.emplace_back(words[i]);
    ::LocalFree(words);
    return args;
}

}  // namespace orv::test
