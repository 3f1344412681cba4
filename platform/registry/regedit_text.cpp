#include "regedit_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "common/translation.h"
#include "common/utf8.h"

namespace orv::registry::regedit {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kEol = "\r\n";
// Registry type numbers, as they also appear in the "hex(n):" notation.
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
// Regedit breaks byte lists after the comma that passes this column.
constexpr std::size_t kHexWrapColumn = 76;

// A carriage return counts as blank, so a stray one at the end of a line does no harm; a line feed
// cannot occur, since splitLines cuts there.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, which is enough for the fixed prefixes "dword:" and "hex" it is used
// with.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 1..maxDigits hex digits and nothing else.
std::optional<std::uint32_t> parseHex(std::string_view digits, std::size_t maxDigits) {
    // Callers allow at most eight digits, so the value cannot overflow 32 bits.
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        // "1f" gives 1 after the first digit, then 1 * 16 + 15 = 31.
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    return value;
}

// Simple one-to-one lower-casing for ASCII, Latin-1 and part of Cyrillic; other characters compare
// exactly. D7 is left out because it is the multiplication sign, not a letter. A change here
// alters which names count as the same key or value.
char32_t folded(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;  // Latin-1 capitals
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;  // А..Я
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;  // Ѐ..Џ
    if (c == 0x490)
        return 0x491;  // Ґ
    return c;
}

// Compares just the first `length` names, so a longer path matches by its beginning. Callers that
// want the very same key must compare the sizes too.
bool sameKeyPath(const KeyPath& a, const KeyPath& b, std::size_t length) {
    if (a.size() < length || b.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (!sameName(a[i], b[i]))
            return false;
    }
    return true;
}

// A name in a form that compares as sameName does: each character folded, four bytes
// wide; from the first byte that is not UTF-8 on, the bytes as they are behind a byte no
// character gives.
std::string nameKey(std::string_view name) {
    std::string key;
    key.reserve(name.size() * 4);
    for (std::size_t pos = 0; pos < name.size();) {
        const utf8::Decoded c = utf8::decode(name, pos);
        if (!c.valid) {
            (key += '\xFF') += name.substr(pos);
            break;
        }
        pos += c.length;
        const char32_t f = folded(c.code);
        for (int shift = 24; shift >= 0; shift -= 8) key += static_cast<char>(f >> shift & 0xFF);
    }
    return key;
}

std::string pathKey(const KeyPath& path) {
    std::string key;
    // The closing FE keeps the path "ab" apart from "a" followed by "b", because a character would
    // have 00 in that place. The root, an empty path, gets the empty key.
    for (const std::string& name : path) (key += nameKey(name)) += '\xFE';
    return key;
}

// The lines are views into `text`, which must outlive them. Both LF and CRLF endings are accepted,
// and a final line break does not produce an extra empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Reads the quoted text at the start of `text` ("\\" and "\"" escaped; any other
// backslash stays as it is) and drops it from `text`.
std::optional<std::string> takeQuoted(std::string_view& text) {
    std::string result;
    // Starts behind the opening quote, which the callers have already checked. When no closing
    // quote is found, `text` is left unchanged.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '"') {
            text.remove_prefix(i + 1);
            return result;
        }
        // Skipping the backslash lets the next character through literally, so an escaped quote
        // does not end the text. Both a\\b and a\b read as a\b.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            ++i;
        }
        result += text[i];
    }
    return std::nullopt;
}

// The inverse of takeQuoted: doubling each backslash and escaping each quote makes the text read
// back unchanged.
std::string quoted(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            result += '\\';
        result += c;
    }
    return result + '"';
}

class Parser {
public:
    explicit Parser(std::string_view text) : lines_(splitLines(text)) {}

    // An empty or blank file is an empty registry, not a missing header. The check also guarantees
    // parseLines a first line to look at.
    Document run() {
        for (std::string_view line : lines_) {
            if (!trimmed(line).empty())
                return parseLines();
        }
        return {};  // nothing written yet
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw SyntaxError(lineNo_, problem);
    }

    Document parseLines() {
        lineNo_ = 1;
        if (!utf8::valid(lines_[0]))
            fail(tr("not UTF-8 text"));
        if (trimmed(lines_[0]) != kHeader)
            fail(tr("the first line is not \"REGEDIT4\""));
        for (index_ = 1; index_ < lines_.size(); ++index_) {
            lineNo_ = static_cast<int>(index_ + 1);
            if (!utf8::valid(lines_[index_]))
                fail(tr("not UTF-8 text"));
            const std::string_view line = trimmed(lines_[index_]);
            if (line.empty())
                continue;
            if (line.front() == ';') {
                comments_.emplace_back(line);
            } else if (line.front() == '[') {
                parseSection(line);
            } else if (line.front() == '"' || line.front() == '@') {
                parseValue(line);
            } else {
                fail(tr("expected a [key] line, a value or a ; comment"));
            }
        }
        document_.trailingComments = std::move(comments_);
        return std::move(document_);
    }

    void parseSection(std::string_view line) {
        if (line.back() != ']')
            fail(tr("the key line does not end in \"]\""));
        std::string_view name = line.substr(1, line.size() - 2);
        if (!name.empty() && name.front() == '-') {
            fail(tr("a key deletion belongs in an import file, not in the registry"));
        }
        KeyPath path;
        const std::size_t slash = name.find('\\');
        if (!sameName(name.substr(0, slash), kRoot))
            fail(tr("the key is not under HKEY_LOCAL_MACHINE"));
        name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
        for (bool more = slash != std::string_view::npos; more;) {
            const std::size_t next = name.find('\\');
            path.emplace_back(name.substr(0, next));
            if (path.back().empty())
                fail(tr("a key name is empty"));
            more = next != std::string_view::npos;
            if (more)
                name.remove_prefix(next + 1);
        }
        // A key given twice is one section, found by its name rather than by a search, so
        // a large file parses in time linear in its size.
        const auto [found, added] = sections_.try_emplace(pathKey(path), document_.keys.size());
        if (added) {
            document_.keys.push_back(Key{std::move(path), {}, {}});
            valueIndex_.emplace_back();
        }
        const auto same = document_.keys.begin() + static_cast<std::ptrdiff_t>(found->second);
        same->comments.insert(same->comments.end(), comments_.begin(), comments_.end());
        comments_.clear();
        section_ = static_cast<std::size_t>(same - document_.keys.begin());
    }

    void parseValue(std::string_view line) {
        if (!section_)
            fail(tr("a value before the first [key] line"));
        Value value;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            auto name = takeQuoted(line);
            if (!name)
                fail(tr("the value name has no closing quote"));
            value.name = std::move(*name);
        }
        line = trimmed(line);
        if (line.empty() || line.front() != '=')
            fail(tr("expected \"=\" after the value name"));
        line = trimmed(line.substr(1));

        if (!line.empty() && line.front() == '"') {
            auto text = takeQuoted(line);
            if (!text)
                fail(tr("the text has no closing quote"));
            if (!trimmed(line).empty())
                fail(tr("something follows the closing quote"));
            value.type = kRegSz;
            value.data.assign(text->begin(), text->end());
            value.data.push_back(0);
            value.form = ValueForm::Text;
        } else if (startsWithNoCase(line, "dword:")) {
            const auto number = parseHex(line.substr(6), 8);
            if (!number)
                fail(tr("dword: takes one to eight hex digits"));
            value.type = kRegDword;
            for (int i = 0; i < 4; ++i)
                value.data.push_back(static_cast<std::uint8_t>(*number >> (8 * i)));
            value.form = ValueForm::Dword;
        } else if (startsWithNoCase(line, "hex:") || startsWithNoCase(line, "hex(")) {
            line.remove_prefix(3);
            value.type = kRegBinary;
            if (line.front() == '(') {
                const std::size_t close = line.find(')');
                const auto type = close == std::string_view::npos
                                      ? std::nullopt
                                      : parseHex(line.substr(1, close - 1), 8);
                if (!type)
                    fail(tr("hex( takes a type of one to eight hex digits and \")\""));
                value.type = *type;
                line.remove_prefix(close + 1);
            }
            if (line.empty() || line.front() != ':')
                fail(tr("expected \":\" after hex"));
            value.data = parseBytes(line.substr(1));
            value.form = ValueForm::Hex;
        } else if (line == "-") {
            fail(tr("a value deletion belongs in an import file, not in the registry"));
        } else {
            fail(tr("unknown kind of value"));
        }
        value.comments = std::move(comments_);
        comments_.clear();
        store(std::move(value));
    }

    // The byte list, with its continuation lines.
    std::vector<std::uint8_t> parseBytes(std::string_view first) {
        std::string list(trimmed(first));
        while (!list.empty() && list.back() == '\\') {
            list.pop_back();
            if (index_ + 1 >= lines_.size())
                fail(tr("the byte list goes on past the end of the file"));
            ++index_;
            lineNo_ = static_cast<int>(index_ + 1);
            if (!utf8::valid(lines_[index_]))
                fail(tr("not UTF-8 text"));
            list += trimmed(lines_[index_]);
        }
        std::vector<std::uint8_t> bytes;
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view token = trimmed(rest.substr(0, comma));
            const auto byte = parseHex(token, 2);
            if (!byte)
                fail(format(tr("\"%s\" is not a byte of two hex digits"), {token}));
            bytes.push_back(static_cast<std::uint8_t>(*byte));
            if (comma == std::string_view::npos)
                break;
            rest = trimmed(rest.substr(comma + 1));  // a trailing comma ends the list
        }
        return bytes;
    }

    // A name given twice in a section: the later value wins, as on import.
    void store(Value value) {
        auto& values = document_.keys[*section_].values;
        // The size before the push is the index of a new value; for a known name it is ignored and
        // the earlier index comes back.
        const auto [found, added] =
            valueIndex_[*section_].try_emplace(nameKey(value.name), values.size());
        if (!added) {
            // The old entry keeps its place and the spelling of its name, while type, data and
            // form are replaced and the comments of both are kept.
            Value& old = values[found->second];
            old.type = value.type;
            old.data = std::move(value.data);
            old.form = value.form;
            old.comments.insert(old.comments.end(), value.comments.begin(), value.comments.end());
            return;
        }
        values.push_back(std::move(value));
    }

    // Views into the text passed to parse, so a Parser must not outlive it.
    std::vector<std::string_view> lines_;
    std::size_t index_ = 0;
    int lineNo_ = 0;
    Document document_;
    // Index of the current section in document_.keys, empty until the first key line. An index
    // stays valid when the vector grows, where a pointer would not.
    std::optional<std::size_t> section_;
    std::vector<std::string> comments_;  // waiting for the line they stand above
    std::unordered_map<std::string, std::size_t> sections_;  // by pathKey: index in keys
    std::vector<std::unordered_map<std::string, std::size_t>> valueIndex_;  // by nameKey
};

bool plainText(const std::vector<std::uint8_t>& data) {
    if (data.empty() || data.back() != 0)
        return false;
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size() - 1);
    return utf8::valid(text) &&
           text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

// `column` is how many bytes the line already holds. After `"a"=hex:` it is 8, and every byte with
// its comma adds 3, so the line breaks after 23 bytes, at 77. Continuation lines start at 2 and
// take 25 bytes.
void renderBytes(std::string& out, std::size_t column, const std::vector<std::uint8_t>& data) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", data[i]);
        out += digits;
        column += 2;
        // Leaves before the comma, so the last byte is followed by neither a comma nor a line
        // continuation.
        if (i + 1 == data.size())
            break;
        out += ',';
        if (++column > kHexWrapColumn) {
            out += "\\";
            out += kEol;
            out += "  ";
            column = 2;
        }
    }
}

void renderValue(std::string& out, const Value& value) {
    for (const std::string& comment : value.comments) (out += comment) += kEol;
    const std::size_t lineStart = out.size();
    out += value.name.empty() ? std::string("@") : quoted(value.name);
    out += '=';
    // The form is a wish, honoured when type and data fit it. Otherwise the value falls through to
    // the byte list, which can hold any type and data, so nothing is lost.
    if (value.form == ValueForm::Text && value.type == kRegSz && plainText(value.data)) {
        out += quoted(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                       value.data.size() - 1));
    } else if (value.form == ValueForm::Dword && value.type == kRegDword &&
               value.data.size() == 4) {
        char digits[16];
        // Highest byte first, undoing the parser's order: 1f 00 00 00 becomes dword:0000001f.
        std::snprintf(digits, sizeof digits, "dword:%02x%02x%02x%02x", value.data[3], value.data[2],
                      value.data[1], value.data[0]);
        out += digits;
    } else {
        if (value.type == kRegBinary) {
            out += "hex:";
        } else {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
            out += prefix;
        }
        // The wrap column depends on the length of the name and prefix, measured from the line's
        // start so that comments above do not count.
        renderBytes(out, out.size() - lineStart, value.data);
    }
    out += kEol;
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const utf8::Decoded ca = utf8::decode(a, i);
        const utf8::Decoded cb = utf8::decode(b, j);
        if (!ca.valid || !cb.valid)
            return a.substr(i) == b.substr(j);  // not text: bytes decide
        if (folded(ca.code) != folded(cb.code))
            return false;
        i += ca.length;
        j += cb.length;
    }
    return i == a.size() && j == b.size();
}

bool storableValueName(std::string_view name) {
    return utf8::valid(name) && std::none_of(name.begin(), name.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
           });
}

// A backslash separates names in a key line and cannot be escaped there, whereas quoted value
// names may contain one.
bool storableKeyName(std::string_view name) {
    return !name.empty() && name.find('\\') == std::string_view::npos && storableValueName(name);
}

// A key also exists through any section below it: a section for A\B makes A exist. The empty path,
// the root, always exists.
bool Document::keyExists(const KeyPath& path) const {
    return path.empty() || std::any_of(keys.begin(), keys.end(), [&](const Key& key) {
               return sameKeyPath(key.path, path, path.size());
           });
}

// Replaces each name by the spelling of the first section that matches the path down to that
// level. With Software\Orv in the file, software\orv\new becomes Software\Orv\new; names not found
// stay as given.
KeyPath Document::spelled(const KeyPath& path) const {
    KeyPath result = path;
    for (std::size_t length = 1; length <= path.size(); ++length) {
        for (const Key& key : keys) {
            if (sameKeyPath(key.path, path, length)) {
                result[length - 1] = key.path[length - 1];
                break;
            }
        }
    }
    return result;
}

void Document::createKey(const KeyPath& path) {
    // Goes from the top down, adding a section for each level that does not exist yet. With A
    // present, A\B\C adds A\B and then A\B\C.
    for (std::size_t length = 1; length <= path.size(); ++length) {
        const KeyPath upper(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(length));
        if (!keyExists(upper))
            keys.push_back(Key{spelled(upper), {}, {}});
    }
}

// Finds the key's own section or makes one. The reference points into the keys vector, so adding
// another key can invalidate it.
Key& Document::section(const KeyPath& path) {
    const auto exact = [&](const Key& key) {
        return key.path.size() == path.size() && sameKeyPath(key.path, path, path.size());
    };
    createKey(path);
    if (auto found = std::find_if(keys.begin(), keys.end(), exact); found != keys.end()) {
        return *found;
    }
    // The key existed only through the keys below it, or is the root.
    keys.push_back(Key{spelled(path), {}, {}});
    return keys.back();
}

// Null means that the key or the value is missing. Otherwise the pointer refers into the document
// and holds until its keys or values are changed.
const Value* Document::findValue(const KeyPath& key, std::string_view name) const {
    for (const Key& section : keys) {
        if (section.path.size() != key.size() || !sameKeyPath(section.path, key, key.size()))
            continue;
        for (const Value& value : section.values) {
            if (sameName(value.name, name))
                return &value;
        }
    }
    return nullptr;
}

ValueForm formOf(std::uint32_t type, const std::vector<std::uint8_t>& data) {
    return type == kRegDword && data.size() == 4 ? ValueForm::Dword : ValueForm::Hex;
}

void Document::setValue(const KeyPath& key, std::string_view name, std::uint32_t type,
                        std::vector<std::uint8_t> data) {
    const ValueForm form = formOf(type, data);
    Key& target = section(key);
    for (Value& value : target.values) {
        if (sameName(value.name, name)) {
            value.type = type;
            value.data = std::move(data);
            value.form = form;
            return;
        }
    }
    target.values.push_back(Value{std::string(name), type, std::move(data), form, {}});
}

Document parse(std::string_view text) {
    // Left in place, the mark would make the comparison with the header line fail. render does not
    // write one.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);  // a byte-order mark
    return Parser(text).run();
}

// Key names and comments go out as they stand, so key names must satisfy storableKeyName for the
// result to parse again. Lines end in CRLF, with a blank line after the header and after each
// section.
std::string render(const Document& document) {
    std::string out(kHeader);
    (out += kEol) += kEol;
    for (const Key& key : document.keys) {
        for (const std::string& comment : key.comments) (out += comment) += kEol;
        out += '[';
        out += kRoot;
        for (const std::string& name : key.path) (out += '\\') += name;
        out += ']';
        out += kEol;
        for (const Value& value : key.values) renderValue(out, value);
        out += kEol;
    }
    for (const std::string& comment : document.trailingComments) (out += comment) += kEol;
    return out;
}

}  // namespace orv::registry::regedit
