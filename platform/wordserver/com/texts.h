#pragma once
// Texts at the server's COM edge. The document server works in Windows-1251, whatever
// the system's ANSI code page; BSTRs are UTF-16. A character with no Windows-1251 form
// becomes "?".

#include <windows.h>

#include <oleauto.h>

#include <string>
#include <string_view>

namespace orv::word::com {

std::string fromWide(std::wstring_view text);
std::wstring toWide(std::string_view text1251);
std::string fromBstr(BSTR text);
BSTR toBstr(std::string_view text1251);
// For the C++ library's own messages, which are UTF-8 or plain ASCII.
std::string fromUtf8(std::string_view text);

}  // namespace orv::word::com
