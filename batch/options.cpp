/*
 * Turns the command line's words into one Options value or throws UsageError. ParseCommandLine
 * goes through the words once: options are looked up in a table and stored by apply, while the
 * other words go to setCommand, which remembers how far the command has got. Whether the options
 * suit the command is judged only after the last word, so options may stand before or after it.
 * Group names and files are not looked up here.
 */
#include "options.h"

#include <string_view>

#include "common/translation.h"

namespace orv::batch {

// The text holds one %s where the default manifest's folder belongs, so it is a format to be
// filled in, and a translation has to keep that mark. Nothing ties the options listed here to
// kOptions; a change in one has to be made in the other by hand.
const char* const kUsage =
    N_("Usage: orvenda-batch check [--roster FILE]\n"
       "       orvenda-batch make [--group GROUP]... [--pdf] [--manifest FILE] [--dry-run]\n"
       "                          [--roster FILE]\n"
       "       orvenda-batch roster import FILE.csv\n"
       "       orvenda-batch roster export FILE.csv [--roster FILE]\n"
       "\n"
       "Makes the assignment generator's documents for whole groups at once: for each\n"
       "cadet his individual assignment, and his group's common assignment where the\n"
       "group folder has none yet, exactly as a pick in the generator makes them.\n"
       "\n"
       "Commands:\n"
       "  check               check the templates, the assignment table, the output\n"
       "                      folder and the roster; one line per check, nothing is\n"
       "                      changed\n"
       "  make                run the checks, then make the documents\n"
       "  roster import FILE  take the roster from a spreadsheet's CSV file (columns:\n"
       "                      group name, place, surname; UTF-8 or Windows-1251; \";\",\n"
       "                      \",\" or tab between fields; a header row allowed) and store\n"
       "                      it as the roster editor does: its working file and the\n"
       "                      exported text_fam.pas the generator reads at its start\n"
       "  roster export FILE  write the roster in use as such a CSV file\n"
       "\n"
       "Options:\n"
       "  -r, --roster FILE   the roster to use: an exported text_fam.pas, a working\n"
       "                      file curso.ASM or a CSV file; default: text_fam.pas in\n"
       "                      the working folder if there is one, as the generator\n"
       "                      does, else the roster built into the program\n"
       "  -g, --group GROUP   make: only this group (its name, or its number 1-6); may\n"
       "                      be given again; default: every group the generator offers\n"
       "      --pdf           make: also a PDF beside every document made (needs LibreOffice)\n"
       "  -m, --manifest FILE make: the record of who got which variant, updated for\n"
       "                      the cadets made (default: manifest.csv in %s,\n"
       "                      which the generator's picks update too)\n"
       "  -n, --dry-run       make: list what would be written, write nothing\n"
       "\n"
       "  -h, --help          show this help and exit\n"
       "      --version       show the version and exit\n"
       "\n"
       "Output is UTF-8 text. On a Windows console it is shown in Unicode; redirected to a\n"
       "file or a pipe it is written as UTF-8.\n"
       "\n"
       "Exit status: 0 all done; 1 a check failed or nothing could be started (nothing\n"
       "was written); 2 some documents failed while the others were made; 64 the\n"
       "command line is wrong.\n");

namespace {

// takesValue decides whether the parser may use up the following word, so a wrong entry shifts the
// meaning of the words after it.
struct OptionRule {
    std::string_view longName;
    char shortName;  // 0: none
    bool takesValue;
};

// Each row needs its branch in apply, which passes over a name it does not know: a row without one
// would be accepted and have no effect.
constexpr OptionRule kOptions[] = {
    {"help", 'h', false},    {"version", 0, false},   {"group", 'g', true},  {"pdf", 0, false},
    {"manifest", 'm', true}, {"dry-run", 'n', false}, {"roster", 'r', true},
};

// Names must match in full; a shortened one such as --man is unknown.
const OptionRule* findLong(std::string_view name) {
    for (const OptionRule& rule : kOptions) {
        if (rule.longName == name)
            return &rule;
    }
    return nullptr;
}

const OptionRule* findShort(char name) {
    for (const OptionRule& rule : kOptions) {
        // 0 marks a rule without a short form and is never matched as a letter.
        if (rule.shortName != 0 && rule.shortName == name)
            return &rule;
    }
    return nullptr;
}

void apply(Options& options, const OptionRule& rule, const std::string& value) {
    const std::string_view name = rule.longName;
    if (name == "help") {
        options.help = true;
    } else if (name == "version") {
        options.version = true;
    } else if (name == "group") {
        // Groups add up when the option is repeated; for --manifest and --roster the last value
        // wins.
        options.groups.push_back(value);
    } else if (name == "pdf") {
        options.pdf = true;
    } else if (name == "manifest") {
        // An empty string in Options stands for "not given", so "--manifest=" would quietly turn
        // into the default place.
        if (value.empty())
            throw UsageError(tr("--manifest needs a file name"));
        options.manifest = value;
    } else if (name == "dry-run") {
        options.dryRun = true;
    } else if (name == "roster") {
        if (value.empty())
            throw UsageError(tr("--roster needs a file name"));
        options.roster = value;
    }
}

// The words that are no options, in order: the command, and the roster command's
// action and file.
void setCommand(Options& options, const std::string& word, bool& rosterPending) {
    // After "roster" the command is still None, so this flag alone tells that import or export
    // must follow. For "roster export out.csv" the first word sets the flag, the second sets the
    // command and clears it, and the third becomes csvFile.
    if (rosterPending) {
        rosterPending = false;
        if (word == "import") {
            options.command = Command::RosterImport;
        } else if (word == "export") {
            options.command = Command::RosterExport;
        } else {
            throw UsageError(format(tr("unknown roster command '%s': import or export"), {word}));
        }
        return;
    }
    const bool rosterCommand =
        options.command == Command::RosterImport || options.command == Command::RosterExport;
    // An empty csvFile means the file's name is still awaited; once it is set, a further word
    // falls through to the "unexpected argument" error.
    if (rosterCommand && options.csvFile.empty()) {
        if (word.empty())
            throw UsageError(tr("the roster file's name is empty"));
        options.csvFile = word;
        return;
    }
    if (options.command != Command::None)
        throw UsageError(format(tr("unexpected argument '%s'"), {word}));
    if (word == "roster") {
        rosterPending = true;
    } else if (word == "check") {
        options.command = Command::Check;
    } else if (word == "make") {
        options.command = Command::Make;
    } else {
        throw UsageError(format(tr("unknown command '%s'"), {word}));
    }
}

}  // namespace

Options ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    bool optionsEnded = false;
    bool rosterPending = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A lone "-" is too short for an option and counts as a plain word. After "--" every word
        // is plain, so a file named -x.csv can be given as "roster import -- -x.csv".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            setCommand(options, word, rosterPending);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionRule* rule = nullptr;
        std::string shown;
        std::string value;
        bool hasValue = false;
        if (word.starts_with("--")) {
            // The first "=" ends the name and later ones belong to the value: "--manifest=a=b.csv"
            // gives the name manifest and the value a=b.csv.
            const std::size_t equals = word.find('=');
            const std::string name =
                word.substr(2, equals == std::string::npos ? equals : equals - 2);
            rule = findLong(name);
            shown = "--" + name;
            if (equals != std::string::npos) {
                hasValue = true;
                value = word.substr(equals + 1);
            }
        } else {
            rule = findShort(word[1]);
            shown = word.substr(0, 2);
            // Whatever follows the letter is its value, so "-g251" means group 251 and "-g=5"
            // gives "=5". Flags cannot be joined: "-nh" is refused because -n takes no value.
            if (word.size() > 2) {
                hasValue = true;
                value = word.substr(2);
            }
        }
        if (rule == nullptr)
            throw UsageError(format(tr("unknown option '%s'"), {shown}));
        if (rule->takesValue && !hasValue) {
            if (i + 1 >= args.size())
                throw UsageError(format(tr("%s needs a value"), {shown}));
            // The next word is taken whatever it looks like, even with a leading dash, and the
            // increment keeps the loop from reading it again as an option or a command.
            value = args[++i];
        } else if (!rule->takesValue && hasValue) {
            throw UsageError(format(tr("%s takes no value"), {shown}));
        }
        apply(options, *rule, value);
    }
    // Help and version need no command, so they return ahead of the checks below. Errors found
    // while reading the words have already been thrown, even beside --help.
    if (options.help || options.version)
        return options;
    // Tested before the missing command, since a pending "roster" also leaves the command at None
    // and would get the less exact message.
    if (rosterPending)
        throw UsageError(tr("roster needs import or export"));
    if (options.command == Command::None)
        throw UsageError(tr("no command given: check, make or roster"));
    // --roster is left out because check and roster export accept it too.
    const bool makeOptions =
        !options.groups.empty() || options.pdf || options.dryRun || !options.manifest.empty();
    if (options.command == Command::Check && makeOptions) {
        throw UsageError(
            tr("check takes no options but --roster; --group, --pdf, --manifest and --dry-run "
               "are make's"));
    }
    if (options.command == Command::RosterImport || options.command == Command::RosterExport) {
        if (options.csvFile.empty())
            throw UsageError(tr("roster import and roster export need a CSV file"));
        if (makeOptions)
            throw UsageError(tr("--group, --pdf, --manifest and --dry-run are make's"));
        // Export reads a roster and so may name one; import gets its roster from csvFile, and a
        // second source would contradict it.
        if (options.command == Command::RosterImport && !options.roster.empty())
            throw UsageError(tr("roster import takes no --roster: its CSV file is the roster"));
    }
    return options;
}

}  // namespace orv::batch
