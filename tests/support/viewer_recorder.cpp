// A document viewer for tests: appends the file it is handed to a record, one UTF-8 line
// per document, so a test sees what was shown and how often. Viewers of two documents
// may run at once: each line goes in one appending write, so lines stay whole.
// Usage: orv_viewer_recorder RECORD FILE (ORVENDA_VIEWER="orv_viewer_recorder RECORD").

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/process.h"
#include "platform/wordserver/host_file.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = orv::runtime::programArguments(argc, argv);
    if (args.size() != 2)
        return 2;
    const std::filesystem::path record(std::u8string(args[0].begin(), args[0].end()));
    return orv::word::appendToFile(record, args[1] + "\n") ? 0 : 1;
}
