// The batch's command line: commands, long and short options with their values, and
// every way it can be wrong.

#include <gtest/gtest.h>

#include "batch/options.h"

namespace orv::batch {
namespace {

// The arguments come without the program's name, so the first word may already be the command.
TEST(CommandLine, ReadsCommandsAndOptions) {
    struct Case {
        std::vector<std::string> args;
        Command command;
        std::vector<std::string> groups;
        bool pdf, dryRun;
        std::string manifest;
    };
    // Groups add up in the order given, whether the value follows as its own word, after "=" or
    // directly behind the short letter, as in "-g253". Options may stand before the command. A
    // value after "=" is taken as it is, so "--odd.csv" is a file name there and not an option.
    const Case cases[] = {
        {{"check"}, Command::Check, {}, false, false, ""},
        {{"make"}, Command::Make, {}, false, false, ""},
        {{"make", "--group", "251", "--group=252", "-g253", "-g", "254"},
         Command::Make,
         {"251", "252", "253", "254"},
         false,
         false,
         ""},
        {{"--pdf", "make", "--dry-run", "--manifest", "a;b.csv"},
         Command::Make,
         {},
         true,
         true,
         "a;b.csv"},
        {{"make", "-n", "-m", "x.csv"}, Command::Make, {}, false, true, "x.csv"},
        {{"make", "--manifest=--odd.csv"}, Command::Make, {}, false, false, "--odd.csv"},
        // After "--" a word is no option.
        {{"--", "make"}, Command::Make, {}, false, false, ""},
    };
    for (const Case& c : cases) {
        const Options options = ParseCommandLine(c.args);
        // Goes with each expectation, since a failure in the loop would not otherwise tell which
        // case it belongs to.
        const std::string args = ::testing::PrintToString(c.args);
        EXPECT_EQ(options.command, c.command) << args;
        EXPECT_EQ(options.groups, c.groups) << args;
        EXPECT_EQ(options.pdf, c.pdf) << args;
        EXPECT_EQ(options.dryRun, c.dryRun) << args;
        EXPECT_EQ(options.manifest, c.manifest) << args;
        EXPECT_FALSE(options.help || options.version) << args;
    }
}

TEST(CommandLine, ReadsTheRosterCommandsAndTheRosterOption) {
    struct Case {
        std::vector<std::string> args;
        Command command;
        std::string csvFile, roster;
    };
    // The CSV file is a positional word and the roster an option, and the two are kept apart: the
    // export case fills csvFile with "out.csv" and roster with "curso.ASM". An option that was not
    // given leaves its text empty.
    const Case cases[] = {
        {{"roster", "import", "группы.csv"}, Command::RosterImport, "группы.csv", ""},
        {{"roster", "export", "out.csv", "--roster", "curso.ASM"},
         Command::RosterExport,
         "out.csv",
         "curso.ASM"},
        {{"-r", "text_fam.pas", "check"}, Command::Check, "", "text_fam.pas"},
        {{"make", "--roster=a.csv", "-g", "3"}, Command::Make, "", "a.csv"},
    };
    for (const Case& c : cases) {
        const Options options = ParseCommandLine(c.args);
        const std::string args = ::testing::PrintToString(c.args);
        EXPECT_EQ(options.command, c.command) << args;
        EXPECT_EQ(options.csvFile, c.csvFile) << args;
        EXPECT_EQ(options.roster, c.roster) << args;
    }
}

// Without these options an empty command is an error, as the next test shows; with them it must
// not throw, and a command beside them does no harm.
TEST(CommandLine, HelpAndVersionNeedNoCommand) {
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
    EXPECT_TRUE(ParseCommandLine({"-h"}).help);
    EXPECT_TRUE(ParseCommandLine({"check", "--help"}).help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).version);
}

// Each line must throw UsageError with a message that contains the given fragment.
TEST(CommandLine, WrongLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Options alone still count as no command, and a second command is an unexpected argument. A
    // missing value ("--group" at the end) and an empty one ("--manifest=") are both refused, each
    // with its own message. Some options are known but do not fit the command: check refuses --pdf
    // and --group, though the test above has it accept -r.
    const Case cases[] = {
        {{}, "no command"},
        {{"--pdf"}, "no command"},
        {{"print"}, "unknown command 'print'"},
        {{"make", "make"}, "unexpected argument 'make'"},
        {{"make", "--colour"}, "unknown option '--colour'"},
        {{"make", "-x"}, "unknown option '-x'"},
        {{"make", "--group"}, "--group needs a value"},
        {{"make", "--pdf=yes"}, "--pdf takes no value"},
        {{"make", "--manifest="}, "--manifest needs a file name"},
        {{"check", "--pdf"}, "check takes no options"},
        {{"check", "--group", "251"}, "check takes no options"},
        {{"roster"}, "roster needs import or export"},
        {{"roster", "print", "a.csv"}, "unknown roster command 'print'"},
        {{"roster", "import"}, "roster import and roster export need a CSV file"},
        {{"roster", "import", "a.csv", "b.csv"}, "unexpected argument 'b.csv'"},
        {{"roster", "import", "a.csv", "--roster", "b.csv"}, "roster import takes no --roster"},
        {{"roster", "export", "a.csv", "--pdf"}, "are make's"},
        {{"make", "--roster="}, "--roster needs a file name"},
    };
    for (const Case& c : cases) {
        try {
            ParseCommandLine(c.args);
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << ::testing::PrintToString(c.args) << " was taken";
        } catch (const UsageError& error) {
            // Looks for a fragment, so the wording around it may change without breaking the test.
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << ::testing::PrintToString(c.args) << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace orv::batch
