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
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/nagruzka.h"
#include "generator/numbering.h"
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
    const fs::path file(std::u8string(utf8.begin(), utf8.end()));
    const fs::path start = runtime::environmentPath("ORVENDA_START_DIR");
    if (file.is_absolute() || start.empty())
        return file;
    return start / file;
}

// Why a cadet's document has his place added to its name.
std::string sharedFileNote(const Cadet& cadet) {
    if (cadet.sharesWithPlace == 0)
        return "the usual name is the common document's";
    std::string note = "the usual name is place " + std::to_string(cadet.sharesWithPlace) + "'s";
    if (cadet.sharesWithGroup != cadet.group)
        note += " of group " + utf8(numbering::GroupName(cadet.sharesWithGroup));
    return note;
}

// Prints the checks (with `problemsOnly`, those that failed or warn); whether all hold.
bool printChecks(const std::vector<CheckResult>& results, std::FILE* stream, bool problemsOnly) {
    bool allHold = true;
    for (const CheckResult& result : results) {
        allHold = allHold && result.ok;
        if (problemsOnly && result.ok && !result.warning)
            continue;
        const char* tag = !result.ok ? "FAIL" : result.warning ? "warn" : "ok  ";
        std::fprintf(stream, "%s %s\n", tag, printable(result.text).c_str());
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
            cursanto_::CopyRoster(ReadRosterFile(file, shown(file)));
            return shown(file);
        }
        if (cursanto_::ReadExportedRoster()) {
            cursanto_::StartBuiltIn();
            std::error_code ec;
            return shown(fs::absolute(runtime::hostPath(cursanto_::kExportedUnit), ec)) +
                   ", exported by the roster editor";
        }
    } catch (const RosterFileError& error) {
        std::fprintf(err, "orvenda-batch: %s\nNothing was written.\n",
                     printable(error.what()).c_str());
        return std::nullopt;
    } catch (const text_fam_unit::UnitError& error) {
        std::fprintf(err, "orvenda-batch: %s\n", printable(error.what()).c_str());
        std::fprintf(err,
                     "The roster exported by the roster editor does not read. Nothing was "
                     "written. Export the roster again, or name another with --roster.\n");
        return std::nullopt;
    }
    cursanto_::StartBuiltIn();
    return std::string("built into the program");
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
        std::fprintf(err, "orvenda-batch: %s\nNothing was written.\n",
                     printable(error.what()).c_str());
        return kExitNotStarted;
    }
    try {
        instal_::Start();
        try {
            cursanto_::OpenRoster();
        } catch (const IoError&) {
            // A damaged working file is replaced, as the built-in roster would be edited.
            cursanto_::Roster = {};
            cursanto_::CopyBuiltInRoster();
        }
        for (std::uint8_t g = 1; g <= cursanto_::kGroups; ++g) {
            cursanto_::SetGroupName(g, tables.names[g - 1]);
            for (std::uint8_t p = 1; p <= cursanto_::kPlaces; ++p)
                cursanto_::SetSurname(g, p, tables.surnames[g - 1][p - 1]);
        }
        cursanto_::SaveRoster();
        write_fam::ExportRosterUnit();
    } catch (const IoError& error) {
        std::fprintf(err, "orvenda-batch: the roster could not be stored: %s\n",
                     printable(utf8(error.what())).c_str());
        return kExitNotStarted;
    }
    int cadets = 0;
    int groups = 0;
    numbering::ScanOccupancy();
    for (const std::uint8_t g : OfferedGroups()) {
        ++groups;
        cadets += static_cast<int>(CadetsOf(g).size());
    }
    std::error_code ec;
    std::fprintf(out, "Roster imported from %s: %d groups offered, %d cadets.\n",
                 printable(shown(file)).c_str(), groups, cadets);
    std::fprintf(out, "Working roster file: %s\n",
                 printable(shown(runtime::hostPath(cursanto_::RosterFilePath))).c_str());
    std::fprintf(
        out, "Exported unit (read by the generator at its next start): %s\n",
        printable(shown(fs::absolute(runtime::hostPath(cursanto_::kExportedUnit), ec))).c_str());
    return kExitOk;
}

// roster export: the roster in use as CSV.
int exportRoster(const Options& options, std::FILE* out, std::FILE* err) {
    const fs::path file = givenFile(options.csvFile);
    try {
        replaceFileContents(file, RosterCsv());
    } catch (const IoError& error) {
        std::fprintf(err, "orvenda-batch: %s: %s\n", printable(shown(file)).c_str(),
                     printable(utf8(error.what())).c_str());
        return kExitNotStarted;
    }
    std::fprintf(out, "Roster written to %s\n", printable(shown(file)).c_str());
    return kExitOk;
}

std::vector<Cadet> cadetsOf(const std::vector<std::uint8_t>& groups) {
    std::vector<Cadet> cadets;
    for (const std::uint8_t g : groups) {
        for (Cadet& cadet : CadetsOf(g)) cadets.push_back(std::move(cadet));
    }
    return cadets;
}

// What happened to a group's common document in this run.
enum class CommonState { Pending, Made, Kept, Failed };

struct MakeRun {
    const Options& options;
    std::FILE* out;
    std::FILE* err;
    bool errIsTerminal;

    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    int run() {
        numbering::ScanOccupancy();
        std::vector<std::string> unknown;
        const std::vector<std::uint8_t> groups = SelectGroups(options.groups, unknown);
        if (!unknown.empty()) {
            for (const std::string& name : unknown) {
                std::fprintf(err, "orvenda-batch: the generator offers no group '%s'\n",
                             printable(name).c_str());
            }
            std::fprintf(err, "orvenda-batch: groups offered:");
            for (const std::uint8_t g : OfferedGroups())
                std::fprintf(err, " %s", printable(utf8(numbering::GroupName(g))).c_str());
            std::fprintf(err, "\nNothing was written.\n");
            return kExitNotStarted;
        }
        fs::path libreOffice;
        if (options.pdf) {
            libreOffice = FindLibreOffice();
            if (libreOffice.empty()) {
                std::fprintf(err,
                             "orvenda-batch: --pdf needs LibreOffice (soffice), which is not on "
                             "PATH; install libreoffice-writer-nogui.\nNothing was written.\n");
                return kExitNotStarted;
            }
        }
        std::vector<Cadet> cadets = cadetsOf(groups);
        PlanFiles(cadets);
        if (!printChecks(RunChecks(cadets, options.pdf), err, true)) {
            std::fprintf(err, "orvenda-batch: the checks above failed. Nothing was written.\n");
            return kExitNotStarted;
        }
        const fs::path manifest =
            options.manifest.empty() ? DefaultManifest() : givenFile(options.manifest);
        // The record is updated, so it must read before anything is made.
        std::vector<ManifestRow> recorded;
        try {
            recorded = ReadManifest(manifest);
        } catch (const ManifestError& error) {
            std::fprintf(err,
                         "orvenda-batch: the manifest %s cannot be updated: %s\nName another "
                         "with --manifest. Nothing was written.\n",
                         printable(shown(manifest)).c_str(), printable(error.what()).c_str());
            return kExitNotStarted;
        }
        if (options.dryRun)
            return dryRun(groups, cadets, manifest);
        return make(cadets, manifest, recorded, libreOffice);
    }

    int dryRun(const std::vector<std::uint8_t>& groups, const std::vector<Cadet>& cadets,
               const fs::path& manifest) {
        const auto list = [&](const std::string& dosPath, const char* note) {
            const fs::path file = runtime::hostPath(dosPath);
            std::fprintf(out, "%s%s\n", printable(shown(file)).c_str(), printable(note).c_str());
            if (options.pdf && !std::string_view(note).starts_with(" (there"))
                std::fprintf(out, "%s\n", printable(shown(PdfBeside(file))).c_str());
        };
        for (const Cadet& cadet : cadets) {
            const std::string note =
                cadet.renamed ? " (" + sharedFileNote(cadet) + ": place added)" : "";
            list(cadet.file, note.c_str());
        }
        for (const std::uint8_t g : groups) {
            const std::string common = assignment_files::CommonFile(g);
            list(common, runtime::fileExists(common) ? " (there already: kept)" : "");
        }
        std::fprintf(out, "%s\n", printable(shown(manifest)).c_str());
        std::fprintf(out, "Dry run: %zu cadets; nothing was written.\n", cadets.size());
        return kExitOk;
    }

    int make(const std::vector<Cadet>& cadets, const fs::path& manifest,
             const std::vector<ManifestRow>& recorded, const fs::path& libreOffice) {
        Progress progress(err, errIsTerminal, cadets.size());
        std::vector<ManifestRow> rows;  // this run's, made or failed
        std::size_t made = 0;
        std::size_t renamed = 0;
        std::vector<fs::path> madeFiles;
        std::map<std::uint8_t, CommonState> common;
        int failures = 0;
        const auto fail = [&](const std::string& line) {
            ++failures;
            progress.Note(line);
        };

        for (std::size_t k = 0; k < cadets.size(); ++k) {
            const Cadet& cadet = cadets[k];
            const std::string group = utf8(numbering::GroupName(cadet.group));
            const std::string who =
                group + ", place " + std::to_string(cadet.place) + ", " + utf8(cadet.surname);
            progress.Step(k + 1, group, utf8(cadet.surname));
            std::string file;
            try {
                file = individual_assignment::MakeUnseen(cadet.group, cadet.place, cadet.file);
            } catch (const ole::OleError& error) {
                fail("FAILED " + who + ": " + utf8(error.what()));
                rows.push_back(RowFor(cadet.group, cadet.place, cadet.file, error.what()));
                continue;
            }
            ++made;
            renamed += cadet.renamed;
            madeFiles.push_back(runtime::hostPath(file));
            rows.push_back(RowFor(cadet.group, cadet.place, file));
            // As after a pick: the group's common document, unless made or kept already.
            CommonState& state = common[cadet.group];
            if (state != CommonState::Pending)
                continue;
            try {
                state = common_assignment::MakeUnseen(cadet.group) ? CommonState::Made
                                                                   : CommonState::Kept;
                if (state == CommonState::Made)
                    madeFiles.push_back(
                        runtime::hostPath(assignment_files::CommonFile(cadet.group)));
            } catch (const ole::OleError& error) {
                state = CommonState::Failed;
                fail("FAILED the common document of group " + group + ": " + utf8(error.what()));
            }
        }
        progress.Finish();

        std::size_t pdfs = 0;
        if (!libreOffice.empty()) {
            std::fprintf(err, "Converting %zu documents to PDF with LibreOffice...\n",
                         madeFiles.size());
            const std::vector<PdfFailure> failed = ConvertToPdf(libreOffice, madeFiles);
            pdfs = madeFiles.size() - failed.size();
            for (const PdfFailure& failure : failed)
                fail("FAILED the PDF of " + shown(failure.document) + ": " + failure.reason);
        }
        try {
            WriteManifest(manifest, Updated(recorded, rows));
        } catch (const IoError& error) {
            fail("FAILED the manifest " + shown(manifest) + ": " + utf8(error.what()));
        }

        const auto count = [&](CommonState wanted) {
            int n = 0;
            for (const auto& [group, state] : common) n += state == wanted;
            return n;
        };
        std::fprintf(out, "Documents made: %zu of %zu\n", made, cadets.size());
        if (renamed > 0) {
            std::fprintf(out,
                         "Made under their name with the place added, since another cadet's "
                         "document has their usual name: %zu\n",
                         renamed);
        }
        std::fprintf(out, "Common documents: %d made, %d kept\n", count(CommonState::Made),
                     count(CommonState::Kept));
        if (!libreOffice.empty())
            std::fprintf(out, "PDFs made: %zu of %zu\n", pdfs, madeFiles.size());
        std::fprintf(out, "Documents in: %s\n", printable(shown(runtime::outputFolder())).c_str());
        std::fprintf(out, "Manifest: %s\n", printable(shown(manifest)).c_str());
        std::fprintf(out, "Failures: %d\n", failures);
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        std::fprintf(out, "Time: %s\n", Duration(taken.count()).c_str());
        return failures == 0 ? kExitOk : kExitSomeFailed;
    }
};

}  // namespace

int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, bool errIsTerminal) {
    Options options;
    try {
        options = ParseCommandLine(args);
    } catch (const UsageError& error) {
        std::fprintf(err, "orvenda-batch: %s\nTry 'orvenda-batch --help'.\n", error.what());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kUsage, out);
        return kExitOk;
    }
    if (options.version) {
        std::fprintf(out, "orvenda-batch (Orvenda) %s\n", ORVENDA_VERSION);
        return kExitOk;
    }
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
        std::vector<CheckResult> results = RunChecks(cadetsOf(OfferedGroups()), false);
        for (CheckResult& result : RosterChecks(*roster)) results.push_back(std::move(result));
        code = printChecks(results, out, false) ? kExitOk : kExitNotStarted;
    } else {
        code = MakeRun{options, out, err, errIsTerminal}.run();
    }
    // The module end code of the two documents: their word-processor references go.
    individual_assignment::ReleaseWord();
    common_assignment::ReleaseWord();
    return code;
}

}  // namespace orv::batch
