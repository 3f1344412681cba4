#pragma once
// A test program's command-line arguments as paths, in whatever script they are written:
// on Windows read from the wide command line, since argv holds the ANSI code page's bytes.

#include <filesystem>
#include <vector>

namespace orv::test {

std::vector<std::filesystem::path> programArguments(int argc, char** argv);

}  // namespace orv::test
