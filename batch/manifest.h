#pragma once
// The record of who got which variant: a CSV file a spreadsheet in a Russian locale
// opens in columns. UTF-8 with a byte-order mark, ";" between fields, lines ending in
// CR LF, fields quoted as RFC 4180 says (in double quotes, a quote doubled) when they
// hold ";", a quote, a line break or blanks at an end. A text that a spreadsheet would
// take for a formula (starting with =, +, -, @ or a tab) gets a leading apostrophe, so
// opening the record never runs anything. One header row, then one row per cadet:
//   group name; place (= variant); surname; control object; regulator type;
//   regulated quantities; load (per cent); document (relative to the output root);
//   time made (ISO 8601, local time with its offset); why it failed (empty when made)
// (files from before the last column was added have nine columns, and read as well).
//
// The file is a record, not a snapshot: each batch run and each pick in the generator
// updates the rows of the cadets it served (a cadet is his group, place and surname)
// and keeps every other row in its place; new rows go at the end.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv::batch {

struct ManifestRow {
    std::string group;  // all texts Windows-1251, as the core holds them
    int place = 0;
    std::string surname;
    std::string objekt;
    std::string regulator;
    std::string velichiny;
    std::string load;
    std::string document;  // DOS path below the output root: "251\Жуков.doc"
    std::string madeAt;    // ISO 8601, already text
    std::string failure;   // why his document was not made; empty when it was

    bool sameCadet(const ManifestRow& other) const {
        return group == other.group && place == other.place && surname == other.surname;
    }
};

// A file that is no manifest (or one the batch cannot read back); what() says why.
class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes.
std::string ManifestText(const std::vector<ManifestRow>& rows);

// The rows of the file's bytes. Throws ManifestError.
std::vector<ManifestRow> ReadManifestText(std::string_view bytes);

// The rows of `file`, none when it does not exist. Throws ManifestError (also when it
// cannot be read).
std::vector<ManifestRow> ReadManifest(const std::filesystem::path& file);

// `rows` with each of `served` in place of the row of the same cadet, the new ones at
// the end.
std::vector<ManifestRow> Updated(std::vector<ManifestRow> rows,
                                 const std::vector<ManifestRow>& served);

// Writes the file whole, beside it first and then renamed over it. Throws IoError.
void WriteManifest(const std::filesystem::path& file, const std::vector<ManifestRow>& rows);

// Reads `file`, updates it with `served` and writes it back. Throws ManifestError (the
// file is then left as it was) or IoError.
void UpdateManifest(const std::filesystem::path& file, const std::vector<ManifestRow>& served);

// The row of the cadet at place p of group g whose document is `dosPath` (a DOS path,
// kept relative to the output root), made now or failed for `failure`.
ManifestRow RowFor(std::uint8_t g, std::uint8_t p, const std::string& dosPath,
                   const std::string& failure = {});

// c:\Орвенда5-2006\manifest.csv on this system: where the generator's picks and the
// batch keep the record unless told otherwise.
std::filesystem::path DefaultManifest();

// "2026-12-16T07:05:03+03:00": `time` in local time with the offset from UTC.
std::string IsoTime(std::chrono::system_clock::time_point time);

// The same from broken-down local and UTC times of one moment.
std::string IsoTime(const std::tm& local, const std::tm& utc);

}  // namespace orv::batch
