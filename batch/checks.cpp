/*
 * Tests whether a make can start and describes the roster it would use. RunChecks opens both
 * templates in the word processor, loads the assignment table and tries the output folder against
 * the estimate of BytesToWrite; RosterChecks reports on the roster already in memory and on cadets
 * whose file names collide. Both return CheckResult entries for the caller to print, where only ok
 * set to false counts as a failure. The order inside RunChecks matters: the search for empty
 * variants reads what loading the table left in memory.
 */
#include "checks.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <system_error>

#include "batch/roll.h"
#include "batch/texts.h"
#include "common/automation.h"
#include "common/file_api.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "common/translation.h"
#include "generator/assignment_files.h"
#include "generator/numbering.h"
#include "platform/runtime/paths.h"
#include "platform/wordserver/converted_templates.h"
#include "platform/wordserver/template_format.h"
#include "table_editor/tapes.h"

namespace orv::batch {

// The message in checkTemplate says "seven" in words, so a change in the number of names has to
// reach that text as well.
const char* const kBookmarks[7] = {"Familija", "grup",      "nomer",   "objekt",
                                   "nagruzka", "regulator", "nact_par"};

namespace {

namespace fs = std::filesystem;

// With records of 303 bytes, as the message in checkTable states, this is 9090. Padding in
// tapes::variant_ would shift the limit away from the file's layout.
constexpr std::uintmax_t kTableSize = 30 * sizeof(tapes::variant_);

// A template opened as a new document, closed again when done with.
class OpenedTemplate {
public:
    explicit OpenedTemplate(const std::string& path) {
        word_ = ole::ConnectWord();
        // Adds a new document based on the template, so the template file itself is not the one
        // being edited. If this throws, the destructor does not run and nothing is closed that
        // never opened.
        document_ = word_.get("Documents").call("add", {path});
    }
    ~OpenedTemplate() {
        try {
            // An exception leaving a destructor would end the program, so the error has to be
            // caught here.
            document_.call("Close", {0});
        } catch (const ole::OleError&) {
            // Nothing was changed in it; a word processor that will not close it keeps it.
        }
    }
    // Not copyable: two objects would both close the same document.
    OpenedTemplate(const OpenedTemplate&) = delete;
    OpenedTemplate& operator=(const OpenedTemplate&) = delete;

    bool hasBookmark(const char* name) const {
        try {
            // The jump to the bookmark is the test: an automation error is taken to mean that the
            // name is not there.
            document_.call("goto", {-1, 0, ole::Omitted{}, std::string(name)});
            return true;
        } catch (const ole::OleError&) {
            return false;
        }
    }

private:
    // Declared before document_ so that it is destroyed after it: the document's reference goes
    // first, then the application's.
    ole::AutoObject word_;
    ole::AutoObject document_;
};

// What a template is, and whether the word processor reads it through a converted copy.
std::string formatOf(const fs::path& file) {
    std::string bytes;
    // An unreadable file yields an empty string, which leaves the message at "opens as a document"
    // without a format.
    if (FileApi::current().readWhole(file, bytes) != 0)
        return {};
    const word::TemplateFormat format = word::formatOf(bytes);
    std::string said = ": " + word::formatName(format);
    if (word::readThroughConversion(format)) {
        std::error_code ec;
        // The copy is found from the template's bytes, not its name. checkTemplate asks only after
        // opening the template, so a copy made during that opening would be seen.
        said += fs::is_regular_file(word::convertedCopyPath(bytes), ec)
                    ? tr(", converted to .docx by LibreOffice")
                    : tr(", not converted");
    }
    return said;
}

// Opens template n, runs the check of its opening and, for template 1, that of its
// bookmarks.
void checkTemplate(int n, std::vector<CheckResult>& results) {
    const std::string dosPath = assignment_files::TemplatePath(n);
    const std::string name =
        format(tr("template %s (%s)"), {std::to_string(n), shown(runtime::hostPath(dosPath))});
    // Lives outside the try so that the bookmark check can use the same document. It is closed
    // when the function returns, and stays empty if opening throws.
    std::optional<OpenedTemplate> opened;
    if (!runtime::fileExists(dosPath)) {
        results.push_back({false, format(tr("%s is missing"), {name})});
    } else {
        try {
            opened.emplace(dosPath);
            results.push_back({true, format(tr("%s opens as a document%s"),
                                            {name, formatOf(runtime::hostPath(dosPath))})});
        } catch (const ole::OleError& error) {
            results.push_back(
                {false, format(tr("%s does not open: %s"), {name, utf8(error.what())})});
        }
    }
    if (n != 1)
        return;
    if (!opened) {
        // Template 1 yields two results even when it did not open, so the sequence promised in the
        // header holds.
        results.push_back({false, tr("template 1's bookmarks cannot be checked")});
        return;
    }
    // Collects the missing names instead of stopping at the first, so one run tells what the
    // template needs.
    std::string missing;
    for (const char* bookmark : kBookmarks) {
        if (!opened->hasBookmark(bookmark))
            missing += (missing.empty() ? "" : ", ") + std::string(bookmark);
    }
    if (missing.empty()) {
        results.push_back({true, tr("template 1 holds the seven bookmarks")});
    } else {
        results.push_back({false, format(tr("template 1 lacks the bookmarks %s"), {missing})});
    }
}

// Goes from cheap to costly: existence, size, then a real load. With 303-byte records, 9000 bytes
// fail as short, 9090 pass, and 9393, one record more, pass with a warning.
CheckResult checkTable() {
    const fs::path path = runtime::hostPath(tapes::TableFileName);
    std::error_code ec;
    const std::string name = format(tr("table file (%s)"), {shown(fs::absolute(path, ec))});
    if (!fs::is_regular_file(path, ec))
        return {false, format(tr("%s is missing"), {name})};
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return {false, format(tr("%s cannot be read: %s"), {name, ec.message()})};
    const std::string records = format(tr("holds %s bytes, %s expected (30 records of 303)"),
                                       {std::to_string(size), std::to_string(kTableSize)});
    if (size < kTableSize)
        return {false, format(tr("%s is short: %s"), {name, records})};
    // Read as the generator reads it, which also opens it for writing.
    try {
        // Leaves the table in memory, where checkEmptyVariants reads it next; a short file never
        // gets this far.
        tapes::LoadTable();
    } catch (const IoError& error) {
        return {false, format(tr("%s cannot be read as the generator reads it: %s"),
                              {name, utf8(error.what())})};
    }
    if (size > kTableSize)
        return {true, format(tr("%s is long: %s; the first 30 are used"), {name, records}), true};
    return {true, format(tr("%s holds 30 records"), {name})};
}

// Variants with all three texts empty: the documents of their cadets would be blank.
std::optional<CheckResult> checkEmptyVariants() {
    // Variants are numbered from 1 to 30. Numbers 4, 7, 8 and 9 are reported as "4, 7–9", and with
    // none empty there is no line at all.
    std::vector<int> empty;
    for (int k = 1; k <= 30; ++k) {
        if (tapes::GetObjekt(k).empty() && tapes::GetRegulator(k).empty() &&
            tapes::GetVelichiny(k).empty())
            empty.push_back(k);
    }
    if (empty.empty())
        return std::nullopt;
    return CheckResult{true,
                       format(empty.size() == 1 ? tr("variant %s is empty in the table file")
                                                : tr("variants %s are empty in the table file"),
                              {NumberRanges(empty)}),
                       true};
}

// Whether a file can be made in `folder`: a probe file is made and removed again.
bool canWriteIn(const fs::path& folder) {
    // The random part keeps the probe from opening, and so emptying, a file that is already there,
    // and keeps two runs apart.
    std::random_device random;
    const fs::path probe = folder / (".orvenda-batch-probe-" + std::to_string(random()));
    std::FILE* file = FileApi::current().open(probe, "wb");
    if (file == nullptr)
        return false;
    // Closed before removal, as Windows will not normally delete a file that is still open. A
    // removal that fails does not change the answer, since writing has been shown to work.
    FileApi::current().close(file);
    std::error_code ec;
    fs::remove(probe, ec);
    return true;
}

std::string megabytes(std::uintmax_t bytes) {
    char number[32];
    // Counts in millions of bytes, not in units of 1024: 1,572,864 bytes read as "1.6 MB".
    std::snprintf(number, sizeof number, "%.1f", static_cast<double>(bytes) / 1e6);
    return format(tr("%s MB"), {number});
}

// Whether the disk holding `folder` has room for `needed` bytes; a system that will not
// say counts as room.
std::optional<CheckResult> roomFor(const std::string& name, const fs::path& folder,
                                   std::uintmax_t needed) {
    // A negative figure means unknown and passes. Only a shortage gives a result; callers take an
    // empty return as room enough.
    const long long free = FileApi::current().freeSpace(folder);
    if (free < 0 || static_cast<std::uintmax_t>(free) >= needed)
        return std::nullopt;
    return CheckResult{
        false, format(tr("%s has %s free; the make writes about %s"),
                      {name, megabytes(static_cast<std::uintmax_t>(free)), megabytes(needed)})};
}

CheckResult checkOutputRoot(std::uintmax_t needed) {
    const fs::path root = runtime::hostPath(assignment_files::OutputRoot());
    const std::string name = format(tr("output folder (%s)"), {shown(root)});
    std::error_code ec;
    if (fs::exists(root, ec)) {
        if (!fs::is_directory(root, ec))
            return {false, format(tr("%s is not a folder"), {name})};
        if (!canWriteIn(root))
            return {false, format(tr("%s cannot be written"), {name})};
        if (auto full = roomFor(name, root, needed))
            return *full;
        return {true,
                format(tr("%s can be written; the make writes about %s, and there is room for it"),
                       {name, megabytes(needed)})};
    }
    // It is made when the first document is saved, in the nearest folder that exists.
    fs::path parent = root.parent_path();
    // Climbs to the nearest existing ancestor. For /a/b/c with only /a present it starts at /a/b
    // and stops at /a. The last condition ends the loop at a file system root, which is its own
    // parent.
    while (!parent.empty() && !fs::exists(parent, ec) && parent != parent.parent_path())
        parent = parent.parent_path();
    // What the climb found may be a plain file, or the path may have run out; both fail here
    // before a probe is tried.
    if (!fs::is_directory(parent, ec) || !canWriteIn(parent))
        return {false, format(tr("%s is missing and cannot be made in %s"), {name, shown(parent)})};
    if (auto full = roomFor(name, parent, needed))
        return *full;
    return {
        true,
        format(
            tr("%s is missing and can be made; the make writes about %s, and there is room for it"),
            {name, megabytes(needed)})};
}

std::uintmax_t sizeOf(const std::string& dosPath) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(runtime::hostPath(dosPath), ec);
    // On error file_size returns the largest possible value, which would wreck the sum. Zero
    // merely makes the estimate low, and a missing template already fails its own check.
    return ec ? 0 : size;
}

}  // namespace

std::uintmax_t BytesToWrite(const std::vector<Cadet>& cadets, bool pdf) {
    // A document is its template with the texts filled in; a PDF of one page about as
    // much again. The new file is written beside the old one it replaces.
    constexpr std::uintmax_t kFilledTexts = 16 * 1024;
    // Used twice: once as the starting sum for the manifest itself, then once for each cadet's
    // row.
    constexpr std::uintmax_t kManifestRow = 1024;
    const std::uintmax_t individual = sizeOf(assignment_files::TemplatePath(1)) + kFilledTexts;
    const std::uintmax_t common = sizeOf(assignment_files::TemplatePath(2)) + kFilledTexts;
    std::set<std::uint8_t> groups;
    std::uintmax_t bytes = kManifestRow;
    for (const Cadet& cadet : cadets) {
        // With a template of 40,960 bytes a cadet counts 40,960 + 16,384 + 1,024 = 58,368 bytes,
        // or 116,736 with PDFs.
        bytes += (individual + kManifestRow) * (pdf ? 2 : 1);
        // insert reports true only the first time a group is seen, so its common document is
        // counted once. One that exists already is kept by the make and costs nothing.
        if (groups.insert(cadet.group).second &&
            !runtime::fileExists(assignment_files::CommonFile(cadet.group))) {
            bytes += common * (pdf ? 2 : 1);
        }
    }
    return bytes;
}

std::vector<CheckResult> RunChecks(const std::vector<Cadet>& cadets, bool pdf) {
    std::vector<CheckResult> results;
    checkTemplate(1, results);
    checkTemplate(2, results);
    results.push_back(checkTable());
    // Looks at the table's result, so it must directly follow that push_back. After a failed load
    // the variants in memory would say nothing about the file.
    if (results.back().ok) {
        if (std::optional<CheckResult> empty = checkEmptyVariants())
            results.push_back(std::move(*empty));
    }
    results.push_back(checkOutputRoot(BytesToWrite(cadets, pdf)));
    return results;
}

std::string NumberRanges(const std::vector<int>& numbers) {
    std::string list;
    // Each pass takes one run of consecutive numbers, i to j, and jumps behind it. For 3, 7, 8, 9,
    // 12 the runs are 3, then 7 to 9, then 12. Input has to be ascending; a repeated number starts
    // a run of its own.
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        list += (list.empty() ? "" : ", ") + std::to_string(numbers[i]);
        // A run of two is written as a list, "7, 8", since a dash would suggest numbers in
        // between.
        if (j > i)
            list += (j == i + 1 ? ", " : "–") + std::to_string(numbers[j]);
        i = j + 1;
    }
    return list;
}

std::vector<CheckResult> RosterChecks(const std::string& source) {
    std::vector<CheckResult> results;
    std::vector<Cadet> cadets;
    std::string offered;
    const std::vector<std::uint8_t> groups = OfferedGroups();
    for (const std::uint8_t g : groups) {
        offered += (offered.empty() ? "" : ", ") + utf8(numbering::GroupName(g));
        for (Cadet& cadet : CadetsOf(g)) cadets.push_back(std::move(cadet));
    }
    results.push_back({true, format(tr("roster (%s): groups offered %s; %s cadets"),
                                    {source, offered, std::to_string(cadets.size())})});
    // Fills in which cadets were renamed and with whom they share a name; the loop below depends
    // on it.
    PlanFiles(cadets);
    // One warning per file two or more would share: whose usual file it is, and who else.
    std::map<std::pair<int, int>, std::vector<int>> sharing;  // (group, place) -> places
    // Groups the renamed cadets under the owner of the usual name. If places 4 and 9 both collide
    // with place 2, the key (group, 2) holds 4 and 9 and gives one warning, not two.
    for (const Cadet& cadet : cadets) {
        if (cadet.renamed)
            sharing[{cadet.sharesWithGroup, cadet.sharesWithPlace}].push_back(cadet.place);
    }
    for (const auto& [first, places] : sharing) {
        const auto [g, p] = first;
        const std::uint8_t group = static_cast<std::uint8_t>(g);
        // Place 0 stands for the common document here as well, so the owner's file comes from a
        // different function.
        const std::string file =
            p == 0 ? assignment_files::CommonFile(group)
                   : assignment_files::IndividualFile(group, static_cast<std::uint8_t>(p));
        const std::string whose = p == 0 ? std::string(tr("the group's common document"))
                                         : format(tr("place %s"), {std::to_string(p)});
        const char* pattern =
            places.size() == 1
                ? tr("group %s: %s and place %s would share the file %s; make adds the place to "
                     "the later names")
                : tr("group %s: %s and places %s would share the file %s; make adds the place to "
                     "the later names");
        // Marked ok with a warning: the make resolves the clash by adding the place, so check
        // still succeeds.
        results.push_back({true,
                           format(pattern, {utf8(numbering::GroupName(group)), whose,
                                            NumberRanges(places), shown(runtime::hostPath(file))}),
                           true});
    }
    return results;
}

}  // namespace orv::batch
