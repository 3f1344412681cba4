// A document viewer for tests: appends the file it is handed to a record, one UTF-8 line
// per document, so a test sees what was shown and how often.
// Usage: orv_viewer_recorder RECORD FILE (ORVENDA_VIEWER="orv_viewer_recorder RECORD").

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_arguments.h"

int main(int argc, char** argv) {
    const std::vector<std::filesystem::path> args = orv::test::programArguments(argc, argv);
    if (args.size() != 3)
        return 2;
    const std::u8string file = args[2].u8string();
    std::ofstream record(args[1], std::ios::app | std::ios::binary);
    record << std::string(file.begin(), file.end()) + "\n" << std::flush;
    return record ? 0 : 1;
}
