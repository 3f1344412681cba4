#pragma once
// What the Win32 controls share for drawing: texts as UTF-16, colours as COLORREF, and
// one GDI font per TFont for the program's life (fonts are few: the windows' own).

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace orv::ui::win32 {

std::wstring Wide(std::string_view cp1251Text);
std::string Narrow(std::wstring_view text);

// A window's text, Windows-1251.
std::string WindowText(HWND window);

COLORREF ColorRef(TColor color);

// The font handle for `font`, kept until the program ends; never delete it.
HFONT FontHandle(const TFont& font);

// A memory DC of the screen for measuring texts, kept for the program's life.
HDC MeasuringDC();

// Measures on MeasuringDC.
SIZE TextExtent(const TFont& font, std::wstring_view text);

}  // namespace orv::ui::win32
