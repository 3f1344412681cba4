#pragma once
// Windows-1251 text at the edges. Core texts are Windows-1251 bytes exactly as stored;
// these conversions serve windows, file names and automation. A character without a
// Windows-1251 form becomes "?", as the Windows ANSI conversion does; a malformed
// UTF-8 sequence likewise (utf8.h says what is malformed).

#include <string>
#include <string_view>

namespace orv::cp1251 {

std::string toUtf8(std::string_view text);
std::string fromUtf8(std::string_view text);
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);

}  // namespace orv::cp1251
