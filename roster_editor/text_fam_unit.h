#pragma once
// Reading the exported roster unit text_fam.pas back into tables, and writing the C++
// source of the built-in roster from them. The build runs this through
// text_fam_convert; the generator and the batch read a unit exported into their current
// folder through the same parser at start, so both see exactly what the build would.
//
// The unit is accepted only in the exact form the export writes: Windows-1251, 195
// lines each ending in CR LF, the fixed lines as written, one string constant per
// surname or group name line (quoted strings with apostrophes doubled inside, and
// character codes such as #13 for control characters, in a row), surnames of at most 40
// and names of at most 5 characters.

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv::text_fam_unit {

// Surnames and group names as the unit holds them (Windows-1251).
struct RosterTables {
    std::array<std::array<std::string, 30>, 6> surnames;  // [group - 1][place - 1]
    std::array<std::string, 6> names;                     // [group - 1]

    bool operator==(const RosterTables&) const = default;
};

// A malformed unit; what() is "file:line: what is wrong" (UTF-8).
class UnitError : public std::runtime_error {
public:
    UnitError(std::string file, int line, std::string reason);
    const std::string& file() const { return file_; }
    int line() const { return line_; }  // 0: the file as a whole (it cannot be read)
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    int line_;
    std::string reason_;
};

// Throws UnitError naming `fileName` and the offending line.
RosterTables parseUnit(std::string_view bytes, const std::string& fileName);

// The unit at `path`, or nothing when no file of that name is there. A file that is
// there but cannot be read, or does not parse, throws UnitError naming `path`.
std::optional<RosterTables> readUnitFile(const std::filesystem::path& path);

// What the generator and the batch tell the user about an exported unit that does not
// read (UTF-8, several lines).
std::string unreadableUnitMessage(const UnitError& error);

// The C++ definitions of text_fam::RIO4 and RIO5 holding `tables`, every byte after a
// text zero. `unitName` is named in the file's heading comment.
std::string builtInSource(const RosterTables& tables, const std::string& unitName);

}  // namespace orv::text_fam_unit
