/*
 * Carries out the orvenda-batch command line. Run parses the arguments, answers help and version
 * at once, and hands roster import on before a roster is loaded; the other commands first go
 * through loadRoster, which fills the global cursanto_::Roster that the later steps read. A make
 * runs in MakeRun: its run() settles groups, LibreOffice, file names, checks and the manifest, and
 * refuses to start if one of them fails. After that, make() counts failures and carries on, so one
 * bad document does not end the batch. numbering::ScanOccupancy has to follow a change of roster
 * and come before OfferedGroups and CadetsOf are asked.
 */
#include "batch.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "batch/checks.h"
#include "batch/manifest.h"
#include "batch/options.h"
#include "batch/pdf_export.h"
#include "batch/progress.h"
#include "batch/roll.h"
#include "batch/roster_files.h"
#include "batch/texts.h"
#include "common/automation.h"
#include "common/file_replacement.h"
#include "common/io_error.h"
#include "common/translation.h"
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/nagruzka.h"
#include "generator/numbering.h"
#include "platform/runtime/libreoffice.h"
#include "platform/runtime/paths.h"
#include "roster_editor/cursanto_.h"
#include "roster_editor/instal_.h"
#include "roster_editor/write_fam.h"
#include "table_editor/tapes.h"

#ifndef ORVENDA_VERSION
#define ORVENDA_VERSION "unknown"
#endif

namespace orv::batch {
namespace {

namespace fs = std::filesystem;

// A file named on the command line: relative to the folder the user started in, which
// the launcher passes on before it changes to the working folder.
fs::path givenFile(const std::string& utf8) {
    // Built through u8string so that the bytes are taken as UTF-8 and not in the system's narrow
    // encoding, which would garble names outside ASCII on Windows.
    const fs::path file(std::u8string(utf8.begin(), utf8.end()));
    const fs::path start = runtime::environmentPath("ORVENDA_START_DIR");
    // With no start folder the path stays as given and resolves against the current folder. With
    // start /home/u, lists/a.csv becomes /home/u/lists/a.csv.
    if (file.is_absolute() || start.empty())
        return file;
    return start / file;
}

// One line: `pattern` (translated) filled with `args`, then `end`.
void say(std::FILE* stream, const char* pattern, std::initializer_list<std::string_view> args,
         const char* end = "\n") {
    // The filled line goes in as an argument, not as the format, so a percent sign in a name or
    // path is not read as a conversion.
    print(stream, "%s%s", format(pattern, args).c_str(), end);
}

// Why a cadet's document has his place added to its name.
std::string sharedFileNote(const Cadet& cadet) {
    // Places are numbered from 1, which leaves 0 free to mean that the name belongs to the group's
    // common document.
    if (cadet.sharesWithPlace == 0)
        return tr("the usual name is the common document's");
    if (cadet.sharesWithGroup == cadet.group)
        return format(tr("the usual name is place %s's"), {std::to_string(cadet.sharesWithPlace)});
    return format(
        tr("the usual name is place %s's of group %s"),
        {std::to_string(cadet.sharesWithPlace), utf8(numbering::GroupName(cadet.sharesWithGroup))});
}

// Prints the checks (with `problemsOnly`, those that failed or warn); whether all hold.
bool printChecks(const std::vector<CheckResult>& results, std::FILE* stream, bool problemsOnly) {
    // A failure clears this but does not end the loop, so the user sees the remaining problems in
    // one go. A warning has ok set and leaves it true: one warning and no failure still returns
    // true.
    bool allHold = true;
    for (const CheckResult& result : results) {
        allHold = allHold && result.ok;
        if (problemsOnly && result.ok && !result.warning)
            continue;
        // TRANSLATORS: "FAIL", "warn" and "ok  " begin the checks' lines: keep them as wide.
        const char* tag = !result.ok ? tr("FAIL") : result.warning ? tr("warn") : tr("ok  ");
        print(stream, "%s %s\n", tag, printable(result.text).c_str());
    }
    return allHold;
}

// The roster the command works on, in cursanto_::Roster: the file --roster names, else
// the unit the roster editor exported into the working folder, else the roster built
// into the program. Returns what it came from for the checks, or nothing (after saying
// why) when it did not read.
std::optional<std::string> loadRoster(const Options& options, std::FILE* err) {
    try {
        if (!options.roster.empty()) {
            const fs::path file = givenFile(options.roster);
            // The file is read before CopyRoster is entered, so one that throws while being read
            // never replaces the roster.
            cursanto_::CopyRoster(ReadRosterFile(file, shown(file)));
            return shown(file);
        }
        // False means there is no exported unit to use and falls through to the built-in roster. A
        // unit that is there but does not parse throws instead, which stops the command rather
        // than quietly making documents for other cadets.
        if (cursanto_::ReadExportedRoster()) {
            cursanto_::StartBuiltIn();
            // With an error_code, a failing lookup does not throw; only the name shown in the
            // checks would suffer.
            std::error_code ec;
            return format(tr("%s, exported by the roster editor"),
                          {shown(fs::absolute(runtime::hostPath(cursanto_::kExportedUnit), ec))});
        }
    } catch (const RosterFileError& error) {
        print(err, "orvenda-batch: %s\n%s\n", printable(error.what()).c_str(),
              tr("Nothing was written."));
        // The empty result makes Run return kExitNotStarted; there is no fallback to another
        // roster once the named one has failed.
        return std::nullopt;
    } catch (const text_fam_unit::UnitError& error) {
        print(err, "orvenda-batch: %s\n", printable(error.what()).c_str());
        print(err, "%s\n",
              tr("The roster exported by the roster editor does not read. Nothing was "
                 "written. Export the roster again, or name another with --roster."));
        return std::nullopt;
    }
    cursanto_::StartBuiltIn();
    return std::string(tr("built into the program"));
}

// roster import: the roster stored as the roster editor stores and exports it, from
// the working roster it would start from, each name and surname set as its windows set
// them. Nothing is written unless the whole file reads.
int importRoster(const Options& options, std::FILE* out, std::FILE* err) {
    const fs::path file = givenFile(options.csvFile);
    RosterTables tables;
    try {
        tables = ReadRosterFile(file, shown(file));
    } catch (const RosterFileError& error) {
        print(err, "orvenda-batch: %s\n%s\n", printable(error.what()).c_str(),
              tr("Nothing was written."));
        return kExitNotStarted;
    }
    try {
        instal_::Start();
        try {
            // This has its own try because an unreadable working file is no reason to give up: the
            // outer handler, which ends the import, must not see that error.
            cursanto_::OpenRoster();
        } catch (const IoError&) {
            // A damaged working file is replaced, as the built-in roster would be edited.
            cursanto_::Roster = {};
            // The roster is cleared before this copy so that nothing a broken read left behind can
            // mix with the built-in entries.
            cursanto_::CopyBuiltInRoster();
        }
        // Groups and places count from 1, the tables from 0: group 2, place 3 comes from
        // surnames[1][2]. The loops go over the full range, so each slot is set from the file
        // whatever the working roster held there.
        for (std::uint8_t g = 1; g <= cursanto_::kGroups; ++g) {
            cursanto_::SetGroupName(g, tables.names[g - 1]);
            for (std::uint8_t p = 1; p <= cursanto_::kPlaces; ++p)
                cursanto_::SetSurname(g, p, tables.surnames[g - 1][p - 1]);
        }
        // Two files are stored: the working roster, and the exported unit, which loadRoster
        // prefers to the built-in roster in later runs without --roster.
        cursanto_::SaveRoster();
        write_fam::ExportRosterUnit();
    } catch (const IoError& error) {
        print(err, "orvenda-batch: %s\n",
              format(tr("the roster could not be stored: %s"), {printable(utf8(error.what()))})
                  .c_str());
        return kExitNotStarted;
    }
    int cadets = 0;
    int groups = 0;
    // The scan has to follow the new names, since the groups offered and the cadets counted below
    // depend on it.
    numbering::ScanOccupancy();
    for (const std::uint8_t g : OfferedGroups()) {
        ++groups;
        cadets += static_cast<int>(CadetsOf(g).size());
    }
    std::error_code ec;
    say(out, tr("Roster imported from %s: %s groups offered, %s cadets."),
        {printable(shown(file)), std::to_string(groups), std::to_string(cadets)});
    say(out, tr("Working roster file: %s"),
        {printable(shown(runtime::hostPath(cursanto_::RosterFilePath)))});
    say(out, tr("Exported unit (read by the generator at its next start): %s"),
        {printable(shown(fs::absolute(runtime::hostPath(cursanto_::kExportedUnit), ec)))});
    return kExitOk;
}

// roster export: the roster in use as CSV.
int exportRoster(const Options& options, std::FILE* out, std::FILE* err) {
    const fs::path file = givenFile(options.csvFile);
    try {
        // RosterCsv takes no argument: it writes the roster that loadRoster put in place before
        // this was called.
        replaceFileContents(file, RosterCsv());
    } catch (const IoError& error) {
        print(err, "orvenda-batch: %s: %s\n", printable(shown(file)).c_str(),
              printable(utf8(error.what())).c_str());
        return kExitNotStarted;
    }
    say(out, tr("Roster written to %s"), {printable(shown(file))});
    return kExitOk;
}

// The cadets of the given groups in one list, in group order. It does not plan file names; callers
// that read a cadet's file or renamed flag run PlanFiles on the list first.
std::vector<Cadet> cadetsOf(const std::vector<std::uint8_t>& groups) {
    std::vector<Cadet> cadets;
    for (const std::uint8_t g : groups) {
        for (Cadet& cadet : CadetsOf(g)) cadets.push_back(std::move(cadet));
    }
    return cadets;
}

// What happened to a group's common document in this run.
enum class CommonState { Pending, Made, Kept, Failed };

// One make command from selection to summary. It refers to the caller's options and streams
// without owning them, so it must not outlive the call to Run that builds it.
struct MakeRun {
    const Options& options;
    std::FILE* out;
    std::FILE* err;
    bool errIsTerminal;

    // Set when the object is built, so the time reported at the end includes the checks and the
    // PDF conversion.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    int run() {
        numbering::ScanOccupancy();
        std::vector<std::string> unknown;
        const std::vector<std::uint8_t> groups = SelectGroups(options.groups, unknown);
        // One unknown name stops the whole run, even beside valid ones, so a typing error cannot
        // pass for a smaller batch. The names are collected first and reported together.
        if (!unknown.empty()) {
            for (const std::string& name : unknown) {
                say(err, tr("orvenda-batch: the generator offers no group '%s'"),
                    {printable(name)});
            }
            print(err, "%s", tr("orvenda-batch: groups offered:"));
            for (const std::uint8_t g : OfferedGroups())
                print(err, " %s", printable(utf8(numbering::GroupName(g))).c_str());
            print(err, "\n%s\n", tr("Nothing was written."));
            return kExitNotStarted;
        }
        // Stays empty without --pdf. make() has no other sign that PDFs are wanted: it converts
        // exactly when this path is set.
        fs::path libreOffice;
        if (options.pdf) {
            libreOffice = FindLibreOffice();
            if (libreOffice.empty()) {
                say(err,
                    tr("orvenda-batch: --pdf needs LibreOffice, which is not installed here: %s."),
                    {runtime::libreOfficeInstallHint()});
                say(err, tr("Nothing was written."), {});
                return kExitNotStarted;
            }
        }
        std::vector<Cadet> cadets = cadetsOf(groups);
        // Names are settled before the dry run and the make part ways, so both work from the same
        // cadet.file and the listing agrees with what would be made.
        PlanFiles(cadets);
        // Only failures and warnings are printed here, to err, and only failures stop the run. The
        // checks also load the assignment table the make relies on, so they cannot be skipped as
        // mere reporting.
        if (!printChecks(RunChecks(cadets, options.pdf), err, true)) {
            say(err, tr("orvenda-batch: the checks above failed. Nothing was written."), {});
            return kExitNotStarted;
        }
        const fs::path manifest =
            options.manifest.empty() ? DefaultManifest() : givenFile(options.manifest);
        // The record is updated, so it must read before anything is made.
        std::vector<ManifestRow> recorded;
        try {
            recorded = ReadManifest(manifest);
        } catch (const ManifestError& error) {
            say(err,
                tr("orvenda-batch: the manifest %s cannot be updated: %s\nName another with "
                   "--manifest. Nothing was written."),
                {printable(shown(manifest)), printable(error.what())});
            return kExitNotStarted;
        }
        // Placed after the checks and the manifest read, so a dry run is refused on the same
        // grounds as a real one, a missing LibreOffice included.
        if (options.dryRun)
            return dryRun(groups, cadets, manifest);
        return make(cadets, manifest, recorded, libreOffice);
    }

    int dryRun(const std::vector<std::uint8_t>& groups, const std::vector<Cadet>& cadets,
               const fs::path& manifest) {
        const std::string kept = tr(" (there already: kept)");
        // Lists a document and, with --pdf, its PDF. A kept common document gets no PDF line,
        // because make() converts only what it made itself; the note's text is what tells the two
        // apart.
        const auto list = [&](const std::string& dosPath, const std::string& note) {
            const fs::path file = runtime::hostPath(dosPath);
            print(out, "%s%s\n", printable(shown(file)).c_str(), printable(note).c_str());
            if (options.pdf && note != kept)
                print(out, "%s\n", printable(shown(PdfBeside(file))).c_str());
        };
        for (const Cadet& cadet : cadets) {
            const std::string note =
                cadet.renamed ? format(tr(" (%s: place added)"), {sharedFileNote(cadet)}) : "";
            list(cadet.file, note);
        }
        for (const std::uint8_t g : groups) {
            const std::string common = assignment_files::CommonFile(g);
            list(common, runtime::fileExists(common) ? kept : "");
        }
        print(out, "%s\n", printable(shown(manifest)).c_str());
        say(out, tr("Dry run: %s cadets; nothing was written."), {std::to_string(cadets.size())});
        return kExitOk;
    }

    // Makes the documents one by one, then the PDFs, then the manifest, then prints the summary.
    // Word processor errors are caught per document, so a failed cadet costs only his own
    // document.
    int make(const std::vector<Cadet>& cadets, const fs::path& manifest,
             const std::vector<ManifestRow>& recorded, const fs::path& libreOffice) {
        Progress progress(err, errIsTerminal, cadets.size());
        std::vector<ManifestRow> rows;  // this run's, made or failed
        std::size_t made = 0;
        std::size_t renamed = 0;
        // Holds only documents made in this run, individual and common; a kept common document is
        // left out and so is not converted.
        std::vector<fs::path> madeFiles;
        std::map<std::uint8_t, CommonState> common;
        int failures = 0;
        // Also called after progress.Finish(), for PDFs and the manifest, so Note has to work once
        // the progress line is closed.
        const auto fail = [&](const std::string& line) {
            ++failures;
            progress.Note(line);
        };

        for (std::size_t k = 0; k < cadets.size(); ++k) {
            const Cadet& cadet = cadets[k];
            const std::string group = utf8(numbering::GroupName(cadet.group));
            const std::string who = format(
                tr("%s, place %s, %s"), {group, std::to_string(cadet.place), utf8(cadet.surname)});
            progress.Step(k + 1, group, utf8(cadet.surname));
            std::string file;
            try {
                file = individual_assignment::MakeUnseen(cadet.group, cadet.place, cadet.file);
            } catch (const ole::OleError& error) {
                fail(format(tr("FAILED %s: %s"), {who, utf8(error.what())}));
                // A failed document is recorded under its planned name with the reason; a made
                // one, below, under the name MakeUnseen returned.
                rows.push_back(RowFor(cadet.group, cadet.place, cadet.file, error.what()));
                // Skips the common document too, so it is first tried after a cadet of the group
                // has succeeded. A group whose cadets all fail gets none and has no entry in the
                // map.
                continue;
            }
            ++made;
            renamed += cadet.renamed;
            madeFiles.push_back(runtime::hostPath(file));
            rows.push_back(RowFor(cadet.group, cadet.place, file));
            // As after a pick: the group's common document, unless made or kept already.
            CommonState& state = common[cadet.group];
            // A first lookup creates the entry as Pending, the enumerator with value zero. After
            // one attempt the state is Made, Kept or Failed, so with 25 cadets made the first
            // triggers the attempt and the other 24 skip it; a failure is not tried again.
            if (state != CommonState::Pending)
                continue;
            try {
                state = common_assignment::MakeUnseen(cadet.group) ? CommonState::Made
                                                                   : CommonState::Kept;
                if (state == CommonState::Made)
                    madeFiles.push_back(
                        runtime::hostPath(assignment_files::CommonFile(cadet.group)));
            } catch (const ole::OleError& error) {
                // The throw came before the assignment above took effect, so the state is still
                // Pending here and would invite another attempt with the next cadet. The cadet's
                // own document stays counted as made.
                state = CommonState::Failed;
                fail(format(tr("FAILED the common document of group %s: %s"),
                            {group, utf8(error.what())}));
            }
        }
        progress.Finish();

        std::size_t pdfs = 0;
        if (!libreOffice.empty()) {
            say(err, tr("Converting %s documents to PDF with LibreOffice..."),
                {std::to_string(madeFiles.size())});
            const std::vector<PdfFailure> failed = ConvertToPdf(libreOffice, madeFiles);
            // Needs at most one failure per document, as the subtraction is unsigned: 26 documents
            // with 2 failures give 24 PDFs.
            pdfs = madeFiles.size() - failed.size();
            for (const PdfFailure& failure : failed)
                fail(format(tr("FAILED the PDF of %s: %s"),
                            {shown(failure.document), failure.reason}));
        }
        // Written even after failures, so that the failed rows are recorded as well. Updated
        // combines the rows read at the start with this run's; if writing fails, the documents
        // stay and the run counts one more failure.
        try {
            WriteManifest(manifest, Updated(recorded, rows));
        } catch (const IoError& error) {
            fail(format(tr("FAILED the manifest %s: %s"), {shown(manifest), utf8(error.what())}));
        }

        // Counts groups by the state of their common document. Failed ones appear in neither
        // number of the summary line, only among the failures.
        const auto count = [&](CommonState wanted) {
            int n = 0;
            for (const auto& [group, state] : common) n += state == wanted;
            return n;
        };
        say(out, tr("Documents made: %s of %s"),
            {std::to_string(made), std::to_string(cadets.size())});
        if (renamed > 0) {
            say(out,
                tr("Made under their name with the place added, since another cadet's document "
                   "has their usual name: %s"),
                {std::to_string(renamed)});
        }
        say(out, tr("Common documents: %s made, %s kept"),
            {std::to_string(count(CommonState::Made)), std::to_string(count(CommonState::Kept))});
        if (!libreOffice.empty())
            say(out, tr("PDFs made: %s of %s"),
                {std::to_string(pdfs), std::to_string(madeFiles.size())});
        say(out, tr("Documents in: %s"), {printable(shown(runtime::outputFolder()))});
        say(out, tr("Manifest: %s"), {printable(shown(manifest))});
        say(out, tr("Failures: %s"), {std::to_string(failures)});
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        say(out, tr("Time: %s"), {Duration(taken.count())});
        // One failure of whatever kind, a single PDF or the manifest included, is enough for
        // kExitSomeFailed.
        return failures == 0 ? kExitOk : kExitSomeFailed;
    }
};

}  // namespace

int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, bool errIsTerminal) {
    Options options;
    try {
        options = ParseCommandLine(args);
    } catch (const UsageError& error) {
        print(err, "orvenda-batch: %s\n%s\n", error.what(), tr("Try 'orvenda-batch --help'."));
        return kExitUsage;
    }
    if (options.help) {
        // The empty end keeps say from adding a newline after the usage text.
        say(out, tr(kUsage), {utf8(assignment_files::OutputRoot()) + "\\"}, "");
        return kExitOk;
    }
    if (options.version) {
        print(out, "orvenda-batch (Orvenda) %s\n", ORVENDA_VERSION);
        return kExitOk;
    }
    // Comes before loadRoster because the import builds on the working roster instead. An exported
    // unit that no longer reads therefore cannot block the import that would replace it.
    if (options.command == Command::RosterImport)
        return importRoster(options, out, err);
    const std::optional<std::string> roster = loadRoster(options, err);
    if (!roster)
        return kExitNotStarted;
    if (options.command == Command::RosterExport)
        return exportRoster(options, out, err);
    int code = kExitOk;
    if (options.command == Command::Check) {
        // Measured against a make of every group offered.
        numbering::ScanOccupancy();
        // The list is not planned, which is enough here: RunChecks uses the cadets only to
        // estimate the bytes to write, and that needs just their groups. PDFs are left out of the
        // estimate.
        std::vector<CheckResult> results = RunChecks(cadetsOf(OfferedGroups()), false);
        for (CheckResult& result : RosterChecks(*roster)) results.push_back(std::move(result));
        // Unlike a make, this prints the passed checks too, and to out, since they are the
        // command's result. Warnings leave the code at kExitOk.
        code = printChecks(results, out, false) ? kExitOk : kExitNotStarted;
    } else {
        // run() returns its code for refused and dry runs as well, so the release below is reached
        // in those cases too.
        code = MakeRun{options, out, err, errIsTerminal}.run();
    }
    // The module end code of the two documents: their word-processor references go.
    individual_assignment::ReleaseWord();
    common_assignment::ReleaseWord();
    return code;
}

}  // namespace orv::batch
