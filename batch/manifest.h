#pragma once
// The record of who got which variant: a CSV file a spreadsheet in a Russian locale
// opens in columns. UTF-8 with a byte-order mark, ";" between fields, lines ending in
// CR LF, fields quoted as RFC 4180 says (in double quotes, a quote doubled) when they
// hold ";", a quote, a line break or blanks at an end. A text that a spreadsheet would
// take for a formula (starting with =, +, -, @ or a tab) gets a leading apostrophe, so
// opening the record never runs anything. One header row, then one row per cadet:
//   group name; place (= variant); surname; control object; regulator type;
//   regulated quantities; load (per cent); document (relative to the output root);
//   time made (ISO 8601, local time with its offset)

#include <chrono>
#include <filesystem>
#include <string>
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
};

// The file's bytes.
std::string ManifestText(const std::vector<ManifestRow>& rows);

// Writes the file whole, beside it first and then renamed over it. Throws IoError.
void WriteManifest(const std::filesystem::path& file, const std::vector<ManifestRow>& rows);

// "2026-12-16T07:05:03+03:00": `time` in local time with the offset from UTC.
std::string IsoTime(std::chrono::system_clock::time_point time);

// The same from broken-down local and UTC times of one moment.
std::string IsoTime(const std::tm& local, const std::tm& utc);

}  // namespace orv::batch
