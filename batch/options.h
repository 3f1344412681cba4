#pragma once
// The batch's command line: a command (check, make, roster import FILE, roster export
// FILE) and GNU-style options, long ones
// as "--name value" or "--name=value", short ones as "-x value"; "--" ends the options.
// Every word is UTF-8, as the terminal gives it.

#include <stdexcept>
#include <string>
#include <vector>

namespace orv::batch {

enum class Command { None, Check, Make, RosterImport, RosterExport };

struct Options {
    Command command = Command::None;
    bool help = false;
    bool version = false;
    std::vector<std::string> groups;  // --group, name or number as typed; none: every group offered
    bool pdf = false;
    bool dryRun = false;
    std::string manifest;  // --manifest; empty: the default place
    std::string roster;    // --roster; empty: the generator's own roster
    std::string csvFile;   // the FILE of roster import / roster export
};

// A command line that asks for something the batch does not know; the text says what.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `args` without the program's name.
Options ParseCommandLine(const std::vector<std::string>& args);

// The text --help prints.
extern const char* const kUsage;

}  // namespace orv::batch
