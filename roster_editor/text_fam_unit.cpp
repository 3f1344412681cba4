#include "text_fam_unit.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "common/cp1251.h"
#include "common/file_api.h"
#include "common/translation.h"
#include "roster_editor/cursanto_.h"

namespace orv::text_fam_unit {
namespace {

using cursanto_::kGroups;
using cursanto_::kPlaces;
constexpr int kLines = 195;
constexpr int kFirstSurnameLine = 7;
constexpr int kNamesHeadLine = 187;
constexpr int kFirstNameLine = 188;
constexpr std::size_t kSurnameCapacity = 40;
constexpr std::size_t kNameCapacity = 5;

// The lines the export writes word for word, by line number.
std::string_view fixedLine(int line) {
    switch (line) {
        case 1:
            return "unit text_fam;";
        case 2:
            return "";
        case 3:
            return "interface";
        case 4:
            return " uses functions;";
        case 5:
            return "  CONST";
        case 6:
            return "RIO4:ARRAY[1..6,1..30] OF  string[40]=(";
        case kNamesHeadLine:
            return "RIO5:ARRAY[1..6] OF  string[5]=(";
        case 194:
            return "implementation ";
        case 195:
            return "end.";
        default:
            return {};
    }
}

bool isFixedLine(int line) {
    return line <= 6 || line == kNamesHeadLine || line >= 194;
}

// What a surname or group name line holds around its quoted string.
struct EntryLine {
    std::string what;  // "surname of group 2, place 5"
    std::string before;
    std::string after;
    std::size_t capacity;
};

EntryLine entryLine(int line) {
    if (line < kNamesHeadLine) {
        const int g = (line - kFirstSurnameLine) / kPlaces + 1;
        const int p = (line - kFirstSurnameLine) % kPlaces + 1;
        std::string after = p < kPlaces ? "," : g < kGroups ? ")," : "));";
        return {format(tr("surname of group %s, place %s"), {std::to_string(g), std::to_string(p)}),
                p == 1 ? "(" : "", std::move(after), kSurnameCapacity};
    }
    const int g = line - kFirstNameLine + 1;
    return {format(tr("name of group %s"), {std::to_string(g)}), "", g < kGroups ? "," : ");",
            kNameCapacity};
}

// Unit text shown in a message: UTF-8, cut short.
std::string shown(std::string_view text) {
    constexpr std::size_t kShown = 60;
    std::string utf8 = cp1251::toUtf8(text.substr(0, kShown));
    if (text.size() > kShown)
        utf8 += "...";
    return "\"" + utf8 + "\"";
}

class Parser {
public:
    Parser(std::string_view bytes, const std::string& fileName)
        : bytes_(bytes), fileName_(fileName) {}

    RosterTables run() {
        if (bytes_.substr(0, 3) == "\xEF\xBB\xBF") {
            fail(1, tr("UTF-8 byte order mark; the unit must be Windows-1251 text"));
        }
        RosterTables tables;
        for (int line = 1; line <= kLines; ++line) {
            const std::string_view text = nextLine(line);
            if (isFixedLine(line)) {
                if (text != fixedLine(line)) {
                    fail(line,
                         format(tr("expected \"%s\", found %s"), {fixedLine(line), shown(text)}));
                }
            } else if (line < kNamesHeadLine) {
                const int index = line - kFirstSurnameLine;
                tables.surnames[index / kPlaces][index % kPlaces] = entry(line, text);
            } else {
                tables.names[line - kFirstNameLine] = entry(line, text);
            }
        }
        if (pos_ < bytes_.size()) {
            fail(kLines + 1, tr("unexpected text after \"end.\""));
        }
        return tables;
    }

private:
    [[noreturn]] void fail(int line, const std::string& what) const {
        throw UnitError(fileName_, line, what);
    }

    std::string_view nextLine(int line) {
        if (pos_ >= bytes_.size()) {
            fail(line, isFixedLine(line) ? format(tr("unexpected end of file, expected \"%s\""),
                                                  {fixedLine(line)})
                                         : format(tr("unexpected end of file, expected the %s"),
                                                  {entryLine(line).what}));
        }
        const std::size_t lf = bytes_.find('\n', pos_);
        if (lf == std::string_view::npos)
            fail(line, tr("line does not end in CR LF"));
        std::string_view text = bytes_.substr(pos_, lf - pos_);
        if (text.empty() || text.back() != '\r')
            fail(line, tr("line ends in LF without CR"));
        text.remove_suffix(1);
        if (text.find('\r') != std::string_view::npos)
            fail(line, tr("stray CR inside the line"));
        pos_ = lf + 1;
        return text;
    }

    std::string entry(int line, std::string_view text) const {
        const EntryLine shape = entryLine(line);
        if (text.substr(0, shape.before.size()) != shape.before) {
            fail(line, format(tr("expected \"%s\" before the %s, found %s"),
                              {shape.before, shape.what, shown(text)}));
        }
        std::size_t i = shape.before.size();
        if (i >= text.size() || (text[i] != '\'' && text[i] != '#')) {
            fail(line, format(tr("expected the %s as a quoted string, found %s"),
                              {shape.what, shown(text.substr(i))}));
        }
        // Quoted strings and character codes (#13, #$0D) in a row make one text.
        std::string value;
        while (i < text.size() && (text[i] == '\'' || text[i] == '#')) {
            if (text[i] == '#') {
                value += characterCode(line, text, i);
            } else {
                quotedString(line, text, i, value);
            }
        }
        if (text.substr(i) != shape.after) {
            fail(line, format(tr("expected \"%s\" after the %s, found %s"),
                              {shape.after, shape.what, shown(text.substr(i))}));
        }
        if (value.size() > shape.capacity) {
            fail(line, format(tr("the %s has %s characters; at most %s fit"),
                              {shape.what, std::to_string(value.size()),
                               std::to_string(shape.capacity)}));
        }
        return value;
    }

    // A quoted string at `i`, its text appended to `value`; `i` ends after it.
    void quotedString(int line, std::string_view text, std::size_t& i, std::string& value) const {
        for (++i;; ++i) {
            if (i >= text.size())
                fail(line, tr("unterminated quoted string"));
            const char c = text[i];
            if (c == '\'') {
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    value += '\'';
                    ++i;
                    continue;
                }
                ++i;
                return;
            }
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                char code[8];
                std::snprintf(code, sizeof code, "%02X",
                              static_cast<unsigned>(static_cast<unsigned char>(c)));
                fail(line, format(tr("control character 0x%s in the quoted string"), {code}));
            }
            value += c;
        }
    }

    // A character code at `i`: '#' and a decimal number, or '#$' and a hexadecimal one,
    // 0 to 255; `i` ends after it.
    char characterCode(int line, std::string_view text, std::size_t& i) const {
        ++i;
        const bool hex = i < text.size() && text[i] == '$';
        if (hex)
            ++i;
        const std::size_t first = i;
        unsigned value = 0;
        for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])) &&
               (hex || std::isdigit(static_cast<unsigned char>(text[i])));
             ++i) {
            const char c = text[i];
            const unsigned digit = std::isdigit(static_cast<unsigned char>(c))
                                       ? static_cast<unsigned>(c - '0')
                                       : static_cast<unsigned>(std::tolower(c) - 'a' + 10);
            value = value * (hex ? 16 : 10) + digit;
            if (value > 255)
                fail(line, tr("character code above 255"));
        }
        if (i == first)
            fail(line, tr("character code without digits"));
        return static_cast<char>(value);
    }

    std::string_view bytes_;
    const std::string& fileName_;
    std::size_t pos_ = 0;
};

// A C++ string literal of the bytes: printable ASCII as it is, the rest as octal escapes,
// which never run into the next character.
std::string literal(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned>(byte));
            out += escape;
        }
    }
    return out + "\"";
}

// The text for a comment: a control character would end the comment's line.
std::string commentText(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return cp1251::toUtf8(text);
}

std::string entryInitializer(std::size_t capacity, const std::string& text) {
    return "entry<" + std::to_string(capacity) + ">(" + literal(text) + ", " +
           std::to_string(text.size()) + "),  // \"" + commentText(text) + "\"\n";
}

std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The whole file through FileApi; nothing when it is not there.
std::optional<std::string> readWhole(const std::filesystem::path& path) {
    FileApi& api = FileApi::current();
    const std::optional<FileStamp> stamp = api.stamp(path);
    if (stamp && stamp->kind == FileStamp::Kind::Missing)
        return std::nullopt;
    std::string bytes;
    if (api.readWhole(path, bytes) != 0)
        throw UnitError(pathText(path), 0, std::strerror(errno));
    return bytes;
}

}  // namespace

UnitError::UnitError(std::string file, int line, std::string reason)
    : std::runtime_error(file + ":" + (line > 0 ? std::to_string(line) + ": " : " ") + reason),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

std::optional<RosterTables> readUnitFile(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = readWhole(path);
    if (!bytes)
        return std::nullopt;
    return parseUnit(*bytes, pathText(path));
}

std::string unreadableUnitMessage(const UnitError& error) {
    std::string text = tr("The roster exported by the roster editor cannot be read.");
    text += "\n" + format(tr("File: %s"), {error.file()}) + "\n";
    if (error.line() > 0)
        text += format(tr("Line %s: "), {std::to_string(error.line())});
    text += error.reason() + "\n";
    text +=
        tr("Nothing was changed. Export the roster again from the roster editor, or remove "
           "the file to use the roster built into the program.");
    return text;
}

RosterTables parseUnit(std::string_view bytes, const std::string& fileName) {
    return Parser(bytes, fileName).run();
}

std::string builtInSource(const RosterTables& tables, const std::string& unitName) {
    std::string out;
    out += "// The built-in roster, generated by text_fam_convert from\n// " + unitName +
           "\n// Do not edit: export the roster again instead.\n\n";
    out += "#include \"roster_editor/text_fam.h\"\n\n#include <cstddef>\n#include <cstdint>\n\n";
    out += "namespace orv::text_fam {\nnamespace {\n\n";
    out += "// A short string holding `text`, every byte after it zero.\n";
    out += "template <std::size_t N>\n";
    out += "constexpr ShortString<N> entry(const char* text, std::size_t length) {\n";
    out += "    ShortString<N> s;\n";
    out += "    s.length = static_cast<std::uint8_t>(length);\n";
    out += "    for (std::size_t i = 0; i < length; ++i) s.bytes[i] = text[i];\n";
    out += "    return s;\n}\n\n}  // namespace\n\n";
    out += "constinit const ShortString<40> RIO4[6][30] = {\n";
    for (int g = 0; g < kGroups; ++g) {
        out += "    {\n";
        for (const std::string& surname : tables.surnames[g]) {
            out += "        " + entryInitializer(kSurnameCapacity, surname);
        }
        out += "    },\n";
    }
    out += "};\n\nconstinit const ShortString<5> RIO5[6] = {\n";
    for (const std::string& name : tables.names) {
        out += "    " + entryInitializer(kNameCapacity, name);
    }
    out += "};\n\n}  // namespace orv::text_fam\n";
    return out;
}

}  // namespace orv::text_fam_unit
