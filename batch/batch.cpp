#include "batch.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "batch/checks.h"
#include "batch/manifest.h"
#include "batch/options.h"
#include "batch/pdf_export.h"
#include "batch/progress.h"
#include "batch/roll.h"
#include "batch/texts.h"
#include "common/automation.h"
#include "common/io_error.h"
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/nagruzka.h"
#include "generator/numbering.h"
#include "platform/runtime/paths.h"
#include "table_editor/tapes.h"

#ifndef ORVENDA_VERSION
#define ORVENDA_VERSION "unknown"
#endif

namespace orv::batch {
namespace {

namespace fs = std::filesystem;

// The manifest's place when none is given: c:\Орвенда5-2006\manifest.csv.
fs::path defaultManifest() {
    return runtime::hostPath(assignment_files::OutputRoot() + "\\manifest.csv");
}

// A file named on the command line: relative to the folder the user started in, which
// the launcher passes on before it changes to the working folder.
fs::path givenFile(const std::string& utf8) {
    const fs::path file(std::u8string(utf8.begin(), utf8.end()));
    const fs::path start = runtime::environmentPath("ORVENDA_START_DIR");
    if (file.is_absolute() || start.empty())
        return file;
    return start / file;
}

// The DOS path below the output root, as the manifest names documents.
std::string belowRoot(const std::string& dosPath) {
    const std::string root = assignment_files::OutputRoot() + "\\";
    return dosPath.starts_with(root) ? dosPath.substr(root.size()) : dosPath;
}

bool printChecks(const std::vector<CheckResult>& results, std::FILE* stream, bool failuresOnly) {
    bool allHold = true;
    for (const CheckResult& result : results) {
        allHold = allHold && result.ok;
        if (!failuresOnly || !result.ok)
            std::fprintf(stream, "%s %s\n", result.ok ? "ok  " : "FAIL",
                         printable(result.text).c_str());
    }
    return allHold;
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
        if (!printChecks(RunChecks(), err, true)) {
            std::fprintf(err, "orvenda-batch: the checks above failed. Nothing was written.\n");
            return kExitNotStarted;
        }
        std::vector<Cadet> cadets;
        for (const std::uint8_t g : groups) {
            for (Cadet& cadet : CadetsOf(g)) cadets.push_back(std::move(cadet));
        }
        const fs::path manifest =
            options.manifest.empty() ? defaultManifest() : givenFile(options.manifest);
        if (options.dryRun)
            return dryRun(groups, cadets, manifest);
        return make(cadets, manifest, libreOffice);
    }

    int dryRun(const std::vector<std::uint8_t>& groups, const std::vector<Cadet>& cadets,
               const fs::path& manifest) {
        const auto list = [&](const std::string& dosPath, const char* note) {
            const fs::path file = runtime::hostPath(dosPath);
            std::fprintf(out, "%s%s\n", printable(shown(file)).c_str(), note);
            if (options.pdf && *note == '\0')
                std::fprintf(out, "%s\n", printable(shown(PdfBeside(file))).c_str());
        };
        for (const Cadet& cadet : cadets)
            list(assignment_files::IndividualFile(cadet.group, cadet.place), "");
        for (const std::uint8_t g : groups) {
            const std::string common = assignment_files::CommonFile(g);
            list(common, runtime::fileExists(common) ? " (there already: kept)" : "");
        }
        std::fprintf(out, "%s\n", printable(shown(manifest)).c_str());
        std::fprintf(out, "Dry run: %zu cadets; nothing was written.\n", cadets.size());
        return kExitOk;
    }

    int make(const std::vector<Cadet>& cadets, const fs::path& manifest,
             const fs::path& libreOffice) {
        Progress progress(err, errIsTerminal, cadets.size());
        std::vector<ManifestRow> rows;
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
                file = individual_assignment::MakeUnseen(cadet.group, cadet.place);
            } catch (const ole::OleError& error) {
                fail("FAILED " + who + ": " + utf8(error.what()));
                continue;
            }
            madeFiles.push_back(runtime::hostPath(file));
            rows.push_back({numbering::GroupName(cadet.group), cadet.place, cadet.surname,
                            tapes::GetObjekt(cadet.place), tapes::GetRegulator(cadet.place),
                            tapes::GetVelichiny(cadet.place), nagruzka::GroupLoad(cadet.group),
                            belowRoot(file), IsoTime(std::chrono::system_clock::now())});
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
            WriteManifest(manifest, rows);
        } catch (const IoError& error) {
            fail("FAILED the manifest " + shown(manifest) + ": " + utf8(error.what()));
        }

        const auto count = [&](CommonState wanted) {
            int n = 0;
            for (const auto& [group, state] : common) n += state == wanted;
            return n;
        };
        std::fprintf(out, "Documents made: %zu of %zu\n", rows.size(), cadets.size());
        std::fprintf(out, "Common documents: %d made, %d kept\n", count(CommonState::Made),
                     count(CommonState::Kept));
        if (!libreOffice.empty())
            std::fprintf(out, "PDFs made: %zu of %zu\n", pdfs, madeFiles.size());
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
    int code = kExitOk;
    if (options.command == Command::Check) {
        code = printChecks(RunChecks(), out, false) ? kExitOk : kExitNotStarted;
    } else {
        code = MakeRun{options, out, err, errIsTerminal}.run();
    }
    // The module end code of the two documents: their word-processor references go.
    individual_assignment::ReleaseWord();
    common_assignment::ReleaseWord();
    return code;
}

}  // namespace orv::batch
