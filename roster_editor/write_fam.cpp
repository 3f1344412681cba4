#include "write_fam.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "common/record_file.h"
#include "cursanto_.h"
#include "platform/runtime/paths.h"

namespace orv::write_fam {
namespace {

using cursanto_::kGroups;
using cursanto_::kPlaces;

// The unit's text, built whole before anything is written.
class UnitText {
public:
    void write(std::string_view text) { bytes_ += text; }
    void writeLine(std::string_view text) {
        bytes_ += text;
        bytes_ += "\r\n";
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A Pascal string constant: text between apostrophes, each apostrophe doubled; a control
// character goes outside the apostrophes as its character code ('A'#13#10'B'), since a
// line break or NUL inside them would not compile. An empty text is two apostrophes.
std::string pascalQuoted(std::string_view text) {
    std::string out;
    bool quoted = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            if (quoted)
                out += '\'';
            quoted = false;
            out += '#' + std::to_string(byte);
            continue;
        }
        if (!quoted)
            out += '\'';
        quoted = true;
        out += c;
        if (c == '\'')
            out += '\'';
    }
    if (quoted)
        out += '\'';
    return out.empty() ? "''" : out;
}

}  // namespace

void ExportRosterUnit() {
    // An existing folder or one that cannot be made is no concern of the export.
    std::error_code ignored;
    std::filesystem::create_directory(runtime::hostPath("new"), ignored);

    UnitText unit;
    unit.writeLine("unit text_fam;");
    unit.writeLine("");
    unit.writeLine("interface");
    unit.writeLine(" uses functions;");
    unit.writeLine("  CONST");
    unit.writeLine("RIO4:ARRAY[1..6,1..30] OF  string[40]=(");
    for (int g = 1; g <= kGroups; ++g) {
        unit.write("(");
        for (int p = 1; p <= kPlaces; ++p) {
            const std::string surname = cursanto_::GroupNameAndSurname(static_cast<std::uint8_t>(g),
                                                                       static_cast<std::uint8_t>(p))
                                            .second;
            unit.write(pascalQuoted(surname));
            if (p < kPlaces) {
                unit.writeLine(",");
            } else {
                unit.write(")");
            }
        }
        unit.writeLine(g < kGroups ? "," : ");");
    }
    unit.writeLine("RIO5:ARRAY[1..6] OF  string[5]=(");
    for (int g = 1; g <= kGroups; ++g) {
        const std::string name =
            cursanto_::GroupNameAndSurname(static_cast<std::uint8_t>(g), 1).first;
        unit.write(pascalQuoted(name));
        unit.writeLine(g < kGroups ? "," : ");");
    }
    unit.writeLine("implementation ");
    unit.writeLine("end.");
    // Replaced whole: a failed or killed export leaves the previous unit as it was.
    replaceFileContents(runtime::hostPath("text_fam.pas"), unit.bytes());
}

}  // namespace orv::write_fam
