/*
 * Turns the argument words into an Options value, or throws UsageError with a text for the user.
 * ParseCommandLine sorts each word into command or option, looks options up in one table, settles
 * where the value comes from and lets apply store it. Rules that concern the whole line, such as a
 * missing command, are tested after the last word, so the order of options and command does not
 * matter.
 */
#include "options.h"

#include <string_view>

namespace orv::batch {

// Kept by hand beside the option table and the exit codes in batch.h; a change there has to be
// repeated here.
const char* const kUsage =
    "Usage: orvenda-batch check\n"
    "       orvenda-batch make [--group GROUP]... [--pdf] [--manifest FILE] [--dry-run]\n"
    "\n"
    "Makes the assignment generator's documents for whole groups at once: for each\n"
    "cadet his individual assignment, and his group's common assignment where the\n"
    "group folder has none yet, exactly as a pick in the generator makes them.\n"
    "\n"
    "Commands:\n"
    "  check               check the templates, the assignment table and the output\n"
    "                      folder; one line per check, nothing is changed\n"
    "  make                run the checks, then make the documents\n"
    "\n"
    "Options of make:\n"
    "  -g, --group GROUP   only this group (by its name); may be given again;\n"
    "                      default: every group the generator offers\n"
    "      --pdf           also a PDF beside every document made (needs LibreOffice)\n"
    "  -m, --manifest FILE where to write the record of who got which variant\n"
    "                      (default: manifest.csv in c:\\Орвенда5-2006\\)\n"
    "  -n, --dry-run       list what would be written, write nothing\n"
    "\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "Exit status: 0 all done; 1 a check failed or nothing could be started (nothing\n"
    "was written); 2 some documents failed while the others were made; 64 the\n"
    "command line is wrong.\n";

namespace {

// takesValue decides both ways: an option with it must get a value, one without it must not.
struct OptionRule {
    std::string_view longName;
    char shortName;  // 0: none
    bool takesValue;
};

// Each long name here needs its branch in apply; an entry without one would be accepted and have
// no effect.
constexpr OptionRule kOptions[] = {
    {"help", 'h', false}, {"version", 0, false},   {"group", 'g', true},
    {"pdf", 0, false},    {"manifest", 'm', true}, {"dry-run", 'n', false},
};

// Only the full name matches; a shortened form such as --man is unknown.
const OptionRule* findLong(std::string_view name) {
    for (const OptionRule& rule : kOptions) {
        if (rule.longName == name)
            return &rule;
    }
    return nullptr;
}

const OptionRule* findShort(char name) {
    for (const OptionRule& rule : kOptions) {
        // Options without a short form hold 0, which must not count as a letter.
        if (rule.shortName != 0 && rule.shortName == name)
            return &rule;
    }
    return nullptr;
}

// For options without a value, value is empty and ignored. Groups add up when repeated, while for
// --manifest the last one counts.
void apply(Options& options, const OptionRule& rule, const std::string& value) {
    const std::string_view name = rule.longName;
    if (name == "help") {
        options.help = true;
    } else if (name == "version") {
        options.version = true;
    } else if (name == "group") {
        options.groups.push_back(value);
    } else if (name == "pdf") {
        options.pdf = true;
    } else if (name == "manifest") {
        // An empty manifest in Options means the default place, so "--manifest=" would otherwise
        // pass unnoticed as if the option had not been given.
        if (value.empty())
            throw UsageError("--manifest needs a file name");
        options.manifest = value;
    } else if (name == "dry-run") {
        options.dryRun = true;
    }
}

void setCommand(Options& options, const std::string& word) {
    // Only one command word is accepted: "make check" fails on "check" as an unexpected argument.
    if (options.command != Command::None)
        throw UsageError("unexpected argument '" + word + "'");
    if (word == "check") {
        options.command = Command::Check;
    } else if (word == "make") {
        options.command = Command::Make;
    } else {
        throw UsageError("unknown command '" + word + "'");
    }
}

}  // namespace

Options ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A lone "-" and an empty word are too short to be options and go to setCommand, which
        // refuses them. After "--" every word goes there, even one that starts with a dash.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            setCommand(options, word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionRule* rule = nullptr;
        std::string shown;
        std::string value;
        // Tells "--group=" with an empty value from "--group" with none; only the second takes the
        // next word.
        bool hasValue = false;
        if (word.starts_with("--")) {
            // In "--group=251" the sign is at 7, so the name is the 5 characters from 2 and the
            // value starts at 8. Without a sign, npos as the length takes the rest of the word.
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
            // Whatever follows the letter is its value: -g251 gives 251. Short options therefore
            // cannot be joined; -nx is refused because -n takes no value.
            if (word.size() > 2) {
                hasValue = true;
                value = word.substr(2);
            }
        }
        if (rule == nullptr)
            throw UsageError("unknown option '" + shown + "'");
        if (rule->takesValue && !hasValue) {
            if (i + 1 >= args.size())
                throw UsageError(shown + " needs a value");
            // The next word is taken as it stands, even with a leading dash, and the index moves
            // past it so that it is not parsed again.
            value = args[++i];
        } else if (!rule->takesValue && hasValue) {
            throw UsageError(shown + " takes no value");
        }
        apply(options, *rule, value);
    }
    // Leaves before the command rules, so --help works alone. Errors in single words have been
    // thrown by then: "--help --nonsense" is still a usage error.
    if (options.help || options.version)
        return options;
    if (options.command == Command::None)
        throw UsageError("no command given: check or make");
    if (options.command == Command::Check &&
        (!options.groups.empty() || options.pdf || options.dryRun || !options.manifest.empty())) {
        throw UsageError(
            "check takes no options; --group, --pdf, --manifest and --dry-run are make's");
    }
    return options;
}

}  // namespace orv::batch
