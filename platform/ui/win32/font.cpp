/*
 * Measures text in pixels through TextExtent; the height is that of an empty text, the font's line
 * height.
 */
#include "platform/ui/font.h"

#include "gdi.h"

namespace orv::ui {

int TextWidth(const TFont& font, std::string_view cp1251Text) {
    return static_cast<int>(win32::TextExtent(font, win32::Wide(cp1251Text)).cx);
}

int TextHeight(const TFont& font) {
    return static_cast<int>(win32::TextExtent(font, L"").cy);
}

}  // namespace orv::ui
