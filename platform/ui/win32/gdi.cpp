#include "gdi.h"

#include <map>
#include <tuple>

#include "common/cp1251.h"

namespace orv::ui::win32 {
namespace {

// "MS Sans Serif" in the bitmap face's sizes: where a TrueType face stands in for it
// (newer Windows, Wine), the same sizes keep the layout.
int logicalHeight(const TFont& font) {
    // A negative height asks CreateFontW for a character height, a positive one for a cell height.
    // A size known for the bitmap face wins over font.height, and a height of 0 falls back to -11.
    if (const int character = BitmapCharacterHeight(font))
        return -character;
    return font.height != 0 ? font.height : -11;
}

using FontKey = std::tuple<std::string, int, bool, bool, bool>;

}  // namespace

std::wstring Wide(std::string_view cp1251Text) {
    const std::u16string text = cp1251::toUtf16(cp1251Text);
    return std::wstring(text.begin(), text.end());
}

std::string Narrow(std::wstring_view text) {
    return cp1251::fromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::string WindowText(HWND window) {
    // One extra character leaves room for the terminator. The reported length may exceed the real
    // one, so the text is then cut to the count actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

COLORREF ColorRef(TColor color) {
    const std::uint32_t rgb = RgbOf(color);
    // For 0x112233 the parts are red 0x11, green 0x22 and blue 0x33; COLORREF stores them in
    // reverse, as 0x332211.
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

HFONT FontHandle(const TFont& font) {
    // Keyed by the height drawn: heights the bitmap face's sizes make one share a handle.
    static std::map<FontKey, HFONT> fonts;
    const FontKey key{FaceKey(font.name), logicalHeight(font), font.bold, font.italic,
                      font.underline};
    if (auto known = fonts.find(key); known != fonts.end())
        return known->second;
    const std::wstring face = Wide(font.name);
    HFONT handle =
        CreateFontW(logicalHeight(font), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
                    font.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    fonts.emplace(key, handle);
    return handle;
}

HDC MeasuringDC() {
    static const HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

SIZE TextExtent(const TFont& font, std::wstring_view text) {
    HDC dc = MeasuringDC();
    HGDIOBJ old = SelectObject(dc, FontHandle(font));
    SIZE size{0, 0};
    if (text.empty()) {
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        size.cy = metrics.tmHeight;
    } else {
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    }
    SelectObject(dc, old);
    return size;
}

}  // namespace orv::ui::win32
