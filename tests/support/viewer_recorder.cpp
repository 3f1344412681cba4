// A document viewer for tests: appends what it is handed to a record, one UTF-8 line per
// document (its arguments after the record, joined by tabs: "FILE", or "-n\tFILE"), so a
// test sees what was shown, how and how often. Viewers of two documents may run at once:
// each line goes in one appending write, so lines stay whole.
// Usage: orv_viewer_recorder RECORD [-n] FILE (ORVENDA_VIEWER="orv_viewer_recorder RECORD").

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/process.h"
#include "platform/wordserver/host_file.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = orv::runtime::programArguments(argc, argv);
    if (args.size() < 2)
        return 2;
    const std::filesystem::path record(std::u8string(args[0].begin(), args[0].end()));
    std::string line = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) line += "\t" + args[i];
    return orv::word::appendToFile(record, line + "\n") ? 0 : 1;
}
