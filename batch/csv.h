#pragma once
// Reading CSV files as spreadsheets write them (RFC 4180): fields apart by one
// separator, records apart by CR LF or LF, a field in double quotes may hold the
// separator, line breaks and doubled quotes. Writing the fields of the batch's own CSV
// files: the manifest and the exported roster.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "common/translation.h"

namespace orv::batch {

struct CsvRecord {
    int line = 0;  // where the record begins, from 1
    std::vector<std::string> fields;
};

// A file that is no CSV; what() names the line.
class CsvError : public std::runtime_error {
public:
    CsvError(int line, const std::string& reason)
        : std::runtime_error(format(tr("line %s: %s"), {std::to_string(line), reason})),
          line_(line),
          reason_(reason) {}
    int line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};

// Every record of `text`, empty lines left out. Throws CsvError.
std::vector<CsvRecord> ReadCsv(std::string_view text, char separator);

// The separator of a file whose first record is `text`: of ";", tab and ",", the one
// found most often outside quotes (";" before tab before "," when as often); 0 when
// none is found.
char GuessSeparator(std::string_view text);

// One field of the batch's CSV files, UTF-8 from the core's Windows-1251 text: quoted
// when it holds ";", a quote, a control character (a line break among them: kept as
// data) or blanks at an end. With `guardFormula`, a
// text a spreadsheet would take for a formula (=, +, -, @, a tab or CR first) gets a
// leading apostrophe, so opening the file never runs anything.
std::string CsvField(const std::string& windows1251, bool guardFormula);

// The field back as the batch wrote it: a formula's guarding apostrophe taken off.
std::string UnguardedField(const std::string& field);

}  // namespace orv::batch
