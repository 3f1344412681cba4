#pragma once
// HKEY_LOCAL_MACHINE as the registry editor's REGEDIT4 text, the form the POSIX
// registry keeps it in (importable by regedit):
//
//   REGEDIT4
//   (blank line)
//   [HKEY_LOCAL_MACHINE\SOFTWARE\orvenda5\INF]
//   "pecats"=hex:00,00,00,00,00,00,f0,3f
//   "zadan"=dword:00000002
//   (blank line after every section)
//
// Values: "name"="text" (REG_SZ, with \\ and \" escaped), dword:<hex> (REG_DWORD),
// hex:<bytes> (REG_BINARY), hex(<type in hex>):<bytes> (any other type); the name @
// is the key's default value. Bytes are two lower-case hex digits joined by commas;
// long lists go on over lines ending in ",\", the next one indented by two spaces.
// Lines beginning with ";" are comments and are kept. Lines end in CR LF as regedit
// writes them (LF alone is read too); the text is UTF-8. Key and value names compare
// case-insensitively and keep the spelling they were first written with.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv::registry::regedit {

// Key names below HKEY_LOCAL_MACHINE, UTF-8; empty for HKEY_LOCAL_MACHINE itself.
using KeyPath = std::vector<std::string>;

// How a value is written: as a quoted text, as dword:, or as hex bytes.
enum class ValueForm { Text, Dword, Hex };

struct Value {
    std::string name;  // UTF-8; empty for the key's default value
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;  // a Text value's UTF-8 bytes end in a NUL
    ValueForm form = ValueForm::Hex;
    std::vector<std::string> comments;  // comment lines just above it
};

// The form a value of that type and data is written in (a text is never written here).
ValueForm formOf(std::uint32_t type, const std::vector<std::uint8_t>& data);

struct Key {
    KeyPath path;
    std::vector<Value> values;
    std::vector<std::string> comments;  // comment lines just above its section
};

class Document {
public:
    // A key exists when it has a section or some key below it has one; the root always.
    bool keyExists(const KeyPath& path) const;
    // Adds a section for the key and for every missing key above it.
    void createKey(const KeyPath& path);
    // nullptr when the key or the value is missing.
    const Value* findValue(const KeyPath& key, std::string_view name) const;
    // Stores the value in the key's section, added when the key has none. A value that
    // exists keeps its place, its spelling and its comments.
    void setValue(const KeyPath& key, std::string_view name, std::uint32_t type,
                  std::vector<std::uint8_t> data);

    std::vector<Key> keys;  // sections in file order
    std::vector<std::string> trailingComments;

private:
    KeyPath spelled(const KeyPath& path) const;  // the spelling already in the file
    Key& section(const KeyPath& path);
};

class SyntaxError : public std::runtime_error {
public:
    SyntaxError(int line, const std::string& problem) : std::runtime_error(problem), line_(line) {}
    int line() const { return line_; }  // counted from 1

private:
    int line_;
};

// A text of only white space is an empty registry.
Document parse(std::string_view text);
std::string render(const Document& document);

// Names compare case-insensitively for Latin and Cyrillic letters.
bool sameName(std::string_view a, std::string_view b);
// A name the text form can hold: UTF-8 without control characters, and for keys
// neither empty nor containing "\".
bool storableValueName(std::string_view name);
bool storableKeyName(std::string_view name);

}  // namespace orv::registry::regedit
