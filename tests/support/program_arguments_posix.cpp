/*
 * Copies argv into paths as it stands, the program's own name included.
 */
#include "tests/support/program_arguments.h"

namespace orv::test {

std::vector<std::filesystem::path> programArguments(int argc, char** argv) {
    return std::vector<std::filesystem::path>(argv, argv + argc);
}

}  // namespace orv::test
