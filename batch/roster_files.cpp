/*
 * Loads a roster from one of three file formats into RosterTables and writes the working roster
 * out as CSV. ReadRosterFile reads the whole file, then picks the parser by its opening bytes,
 * next by its extension, with CSV as what remains. ParseRosterCsv settles the encoding and the
 * separator before splitting into records, then checks and stores them one by one, stopping at the
 * first bad row. The tables hold Windows-1251 text and count groups and places from 0, while the
 * files count places from 1.
 */
#include "roster_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "batch/csv.h"
#include "batch/texts.h"
#include "common/cp1251.h"
#include "common/file_api.h"
#include "common/translation.h"
#include "common/utf8.h"
#include "roster_editor/cursanto_.h"

namespace orv::batch {
namespace {

using cursanto_::kGroups;
using cursanto_::kPlaces;
// Six records of 1236 bytes make 7416. The size comes from the struct, whose layout must match the
// file byte for byte because the records are copied in raw.
constexpr std::size_t kWorkingFileSize = kGroups * sizeof(cursanto_::grupa_);
// Both limits count Windows-1251 bytes, one to a character, so they are compared with sizes taken
// after conversion.
constexpr std::size_t kNameCapacity = 5;
constexpr std::size_t kSurnameCapacity = 40;

std::string readWhole(const std::filesystem::path& file, const std::string& shownName) {
    std::string bytes;
    // The reason is taken from errno at once, before another call can change it.
    if (FileApi::current().readWhole(file, bytes) != 0)
        throw RosterFileError(shownName, 0, std::strerror(errno));
    return bytes;
}

bool hasWorkingFileName(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // Makes .ASM, .Asm and .asm all match. The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".asm";
}

RosterTables workingFileTables(const std::string& bytes, const std::string& shownName) {
    // A shorter file would make the copy below read past the end of the bytes; a longer one is
    // accepted and its tail ignored.
    if (bytes.size() < kWorkingFileSize) {
        throw RosterFileError(
            shownName, 0,
            format(tr("holds %s bytes; a working roster file holds %s (6 records "
                      "of 1236)"),
                   {std::to_string(bytes.size()), std::to_string(kWorkingFileSize)}));
    }
    // Read as the roster editor reads it: the first six records, each text as long as
    // its length byte says, within its field.
    std::array<cursanto_::grupa_, kGroups> records;
    std::memcpy(records.data(), bytes.data(), kWorkingFileSize);
    RosterTables tables;
    for (int g = 0; g < kGroups; ++g) {
        tables.names[g] = records[g].nazv.str();
        for (int p = 0; p < kPlaces; ++p) tables.surnames[g][p] = records[g].fam[p].str();
    }
    return tables;
}

// A field of the CSV file in Windows-1251; `utf8Text` says how the file is written.
std::string windows1251Field(const std::string& field, bool utf8Text, const std::string& shownName,
                             int line) {
    if (!utf8Text)
        return field;
    std::string out;
    // Converts one character at a time so that the error can name the very one that does not fit.
    for (std::size_t i = 0; i < field.size();) {
        const utf8::Decoded d = utf8::decode(field, i);
        const std::string one = field.substr(i, d.length);
        const std::string converted = cp1251::fromUtf8(one);
        // A character passes only if it survives the trip to Windows-1251 and back. "Я" does; "中"
        // does not, and is reported as U+4E2D.
        if (!d.valid || cp1251::toUtf8(converted) != one) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(d.code));
            throw RosterFileError(
                shownName, line,
                format(tr("the character \"%s\" (%s) has no Windows-1251 form; the "
                          "roster cannot hold it"),
                       {one, code}));
        }
        out += converted;
        i += d.length;
    }
    return out;
}

// The digits of `text` as a number, blanks around them ignored: " 07 " gives 7, while "-1", "1.5"
// and an empty field give nothing. At most three digits are taken, which keeps stoi from
// overflowing. The range is left to the caller, so "999" comes back as 999.
std::optional<int> placeNumber(std::string text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

}  // namespace

RosterFileError::RosterFileError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(file + ":" + (line > 0 ? std::to_string(line) + ": " : " ") + reason) {}

RosterTables ParseRosterCsv(std::string_view bytes, const std::string& shownName) {
    bool utf8Text = true;
    // The mark is removed so that it does not become part of the first field. It settles the
    // encoding by itself; malformed bytes after it are caught later, in windows1251Field.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    } else {
        utf8Text = utf8::valid(bytes);  // else Windows-1251, as spreadsheets save "ANSI"
    }
    const char separator = GuessSeparator(bytes);
    if (separator == 0) {
        throw RosterFileError(shownName, 1,
                              tr("expected three columns (group name, place, surname) apart by "
                                 "\";\", \",\" or a tab"));
    }
    std::vector<CsvRecord> records;
    try {
        records = ReadCsv(bytes, separator);
    } catch (const CsvError& error) {
        // CsvError carries a line and a reason, and the file's name is added here.
        throw RosterFileError(shownName, error.line(), error.reason());
    }

    RosterTables tables;
    // Defaults go in before any row is read, because a row overwrites only its own group's name
    // and its own place.
    for (auto& group : tables.surnames) group.fill(cursanto_::EmptySlotMarker());
    for (int g = 0; g < kGroups; ++g)
        tables.names[g] = cursanto_::DefaultGroupName(static_cast<std::uint8_t>(g + 1));
    std::vector<std::string> groups;                // the names met, in order
    std::map<std::pair<int, int>, int> placeLines;  // (group, place) -> the line naming it
    bool first = true;
    for (const CsvRecord& record : records) {
        const int line = record.line;
        // A copy, because empty fields past the third are dropped: "A;1;B;;" counts as three
        // columns. The third stays even when empty, so "A;1;" is still a full row.
        std::vector<std::string> fields = record.fields;
        while (fields.size() > 3 && fields.back().empty()) fields.pop_back();
        if (std::all_of(fields.begin(), fields.end(),
                        [](const std::string& f) { return f.empty(); }))
            continue;  // a row left blank
        // Comes after the blank-row test, so a header is still recognised below blank rows.
        const bool isFirst = std::exchange(first, false);
        if (fields.size() != 3) {
            throw RosterFileError(
                shownName, line,
                format(tr("expected three columns (group name, place, surname), found %s"),
                       {std::to_string(fields.size())}));
        }
        const std::optional<int> place = placeNumber(fields[1]);
        // Only text that is not a number marks a header. A first row with place 31 goes on to the
        // range error below.
        if (!place && isFirst)
            continue;  // a header row
        if (!place || *place < 1 || *place > kPlaces) {
            throw RosterFileError(
                shownName, line,
                format(tr("the place \"%s\" is not a number from 1 to 30"), {fields[1]}));
        }
        const std::string name =
            windows1251Field(UnguardedField(fields[0]), utf8Text, shownName, line);
        const std::string surname =
            windows1251Field(UnguardedField(fields[2]), utf8Text, shownName, line);
        const std::string nameShown = "\"" + utf8(name) + "\"";
        if (name.empty())
            throw RosterFileError(shownName, line, tr("the group name is empty"));
        // Measured after conversion: a five-letter Cyrillic name takes 10 bytes in UTF-8 but 5
        // here, and fits.
        if (name.size() > kNameCapacity) {
            throw RosterFileError(shownName, line,
                                  format(tr("the group name %s has %s characters; at most 5 fit"),
                                         {nameShown, std::to_string(name.size())}));
        }
        // An empty surname passes this check and replaces the empty-slot marker with empty text.
        if (surname.size() > kSurnameCapacity) {
            throw RosterFileError(shownName, line,
                                  format(tr("the surname \"%s\" has %s characters; at most 40 fit"),
                                         {utf8(surname), std::to_string(surname.size())}));
        }
        // Names are compared byte for byte, so a difference in case or spacing makes another
        // group. The position in `groups` becomes the group's index.
        auto found = std::find(groups.begin(), groups.end(), name);
        if (found == groups.end()) {
            // Refusing before the name is added keeps the index g within the tables.
            if (groups.size() == kGroups) {
                throw RosterFileError(
                    shownName, line,
                    format(tr("the group %s is a seventh group; the roster holds at most six"),
                           {nameShown}));
            }
            groups.push_back(name);
            found = groups.end() - 1;
        }
        const int g = static_cast<int>(found - groups.begin());
        // An existing entry is left as it was, so at->second is still the line that named the
        // place first. Places are tracked apart from the surnames, so a row with an empty surname
        // also counts as naming its place.
        const auto [at, added] = placeLines.emplace(std::pair{g, *place}, line);
        if (!added) {
            throw RosterFileError(
                shownName, line,
                format(tr("place %s of group %s is given twice, first on line %s"),
                       {std::to_string(*place), nameShown, std::to_string(at->second)}));
        }
        tables.names[g] = name;
        tables.surnames[g][*place - 1] = surname;
    }
    // Reached with no groups when the file held only a header or blank rows.
    if (groups.empty())
        throw RosterFileError(shownName, 0, tr("names no cadet"));
    return tables;
}

RosterTables ReadRosterFile(const std::filesystem::path& file, const std::string& shownName) {
    // With an error code these checks do not throw filesystem_error. If the file's status cannot
    // be read, both return false and the message is "no such file".
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw RosterFileError(
            shownName, 0,
            std::filesystem::exists(file, ec) ? tr("is not a file") : tr("no such file"));
    }
    const std::string bytes = readWhole(file, shownName);
    // Content is tested before the name, so a unit saved with the extension .asm is still read as
    // a unit. The test is exact: lower case, then one space.
    if (bytes.starts_with("unit ") || bytes.starts_with("\xEF\xBB\xBFunit ")) {
        try {
            return text_fam_unit::parseUnit(bytes, shownName);
        } catch (const text_fam_unit::UnitError& error) {
            // Rewrapped so that callers have one exception type to catch, whichever parser failed.
            throw RosterFileError(error.file(), error.line(), error.reason());
        }
    }
    if (hasWorkingFileName(file))
        return workingFileTables(bytes, shownName);
    return ParseRosterCsv(bytes, shownName);
}

std::string RosterCsv() {
    // The mark makes ParseRosterCsv take the text as UTF-8 without guessing, and it skips the
    // header row because "Место" is not a place number.
    std::string text = "\xEF\xBB\xBF";
    text += "Группа;Место;Фамилия\r\n";
    const std::string marker = cursanto_::EmptySlotMarker();
    for (int g = 1; g <= kGroups; ++g) {
        const std::string name = cursanto_::GroupName(static_cast<std::uint8_t>(g));
        for (int p = 1; p <= kPlaces; ++p) {
            const std::string surname =
                cursanto_::Surname(static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(p));
            // Free places need no row, since ParseRosterCsv fills in the marker for places not
            // named. A group whose places are all free writes no row, so its name does not reach
            // the file.
            if (surname == marker)
                continue;
            text += CsvField(name, true) + ";" + std::to_string(p) + ";" + CsvField(surname, true) +
                    "\r\n";
        }
    }
    return text;
}

}  // namespace orv::batch
