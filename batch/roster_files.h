#pragma once
// The rosters the batch reads and writes besides the generator's own: an exported unit
// text_fam.pas, the roster editor's working file curso.ASM (6 records of 1236 bytes),
// and a department's spreadsheet as CSV, one cadet a row:
//   group name; place (1..30); surname
// in UTF-8 (with or without a byte-order mark) or Windows-1251, with ";", "," or a tab
// between fields, a header row allowed. The groups take numbers 1, 2, ... in the order
// they first appear; places no row names are free (the empty-slot marker), and groups
// the file does not name keep their default names and no cadet.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "roster_editor/text_fam_unit.h"

namespace orv::batch {

// A roster file that does not read; what() is "file:line: what is wrong" (line left
// out when the file as a whole is wrong), UTF-8.
class RosterFileError : public std::runtime_error {
public:
    RosterFileError(const std::string& file, int line, const std::string& reason);
};

using text_fam_unit::RosterTables;

// The roster in `file`, whose kind its content tells (a unit starts "unit text_fam;",
// a working file has the name *.ASM), else CSV. `shownName` names it in errors.
// Throws RosterFileError.
RosterTables ReadRosterFile(const std::filesystem::path& file, const std::string& shownName);

// The roster of a CSV file's bytes. Throws RosterFileError naming `shownName`.
RosterTables ParseRosterCsv(std::string_view bytes, const std::string& shownName);

// The working roster (cursanto_::Roster) as CSV: a byte-order mark, a header row, then
// one row per place that is not free, groups in order; ";" apart, lines ending CR LF,
// fields as the manifest writes them.
std::string RosterCsv();

}  // namespace orv::batch
