/*
 * Converts between the server's Windows-1251 strings and UTF-16, with UTF-8 going through UTF-16
 * on its way in. Each conversion calls the system twice, first for the length and then for the
 * text.
 */
#include "texts.h"

namespace orv::word::com {
namespace {

constexpr UINT kServerCodePage = 1251;

std::wstring wideFrom(UINT codePage, std::string_view text) {
    if (text.empty())
        return {};
    // Passing the size, not -1, keeps embedded nulls and leaves the terminator out of the count.
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, out.data(), length);
    return out;
}

}  // namespace

std::string fromWide(std::wstring_view text) {
    // The system call rejects a size of zero, so empty text is answered here.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(kServerCodePage, 0, text.data(), size, nullptr, 0, "?", nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kServerCodePage, 0, text.data(), size, out.data(), length, "?", nullptr);
    return out;
}

std::wstring toWide(std::string_view text1251) {
    return wideFrom(kServerCodePage, text1251);
}

// A null BSTR means an empty string by COM convention; otherwise the length comes from its prefix.
std::string fromBstr(BSTR text) {
    return text != nullptr ? fromWide(std::wstring_view(text, SysStringLen(text))) : std::string();
}

// The caller owns the result and frees it with SysFreeString or hands it on.
BSTR toBstr(std::string_view text1251) {
    const std::wstring wide = toWide(text1251);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string fromUtf8(std::string_view text) {
    return fromWide(wideFrom(CP_UTF8, text));
}

}  // namespace orv::word::com
