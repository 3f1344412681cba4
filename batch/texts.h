#pragma once
// The batch speaks UTF-8 on its streams (print): paths as this system names them, and
// the core's Windows-1251 texts converted at this edge. Whatever it prints passes through
// `printable`, so a name from the roster or the table cannot drive the terminal.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "platform/runtime/process.h"

namespace orv::batch {

// printf's `pattern` filled with `args` and written as the terminal wants UTF-8 text
// (runtime::writeText: in Unicode on a Windows console).
template <typename... Args>
void print(std::FILE* stream, const char* pattern, Args... args) {
    const int size = std::snprintf(nullptr, 0, pattern, args...);
    if (size <= 0)
        return;
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    runtime::writeText(stream, text);
}

inline std::string shown(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::string utf8(const std::string& windows1251) {
    return cp1251::toUtf8(windows1251);
}

// `utf8` with its control characters (C0, DEL and C1) written as escapes in C's
// notation: ESC becomes \x1b, and U+009B the six characters \ u 0 0 9 b.
inline std::string printable(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    char escape[8];
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7f) {
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        } else if (c == 0xc2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9f) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(utf8[++i]));
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace orv::batch
