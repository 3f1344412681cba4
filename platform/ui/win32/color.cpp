/*
 * Gives a TColor as a red-green-blue number: a plain colour passes through, and a system role is
 * looked up in Windows on each call, so a changed colour scheme shows at the next call.
 */
#include "platform/ui/color.h"

#include <windows.h>

namespace orv::ui {
namespace {

int sysColorIndex(SystemColor color) {
    switch (color) {
        case SystemColor::BtnFace:
            return COLOR_BTNFACE;
        case SystemColor::BtnText:
            return COLOR_BTNTEXT;
        case SystemColor::BtnHighlight:
            return COLOR_BTNHIGHLIGHT;
        case SystemColor::BtnShadow:
            return COLOR_BTNSHADOW;
        case SystemColor::Window:
            return COLOR_WINDOW;
        case SystemColor::WindowText:
            return COLOR_WINDOWTEXT;
        case SystemColor::Highlight:
            return COLOR_HIGHLIGHT;
        case SystemColor::HighlightText:
            return COLOR_HIGHLIGHTTEXT;
        case SystemColor::MenuHighlight:
            return COLOR_MENUHILIGHT;
        case SystemColor::InfoBk:
            return COLOR_INFOBK;
        case SystemColor::InfoText:
            return COLOR_INFOTEXT;
        case SystemColor::CaptionText:
            return COLOR_CAPTIONTEXT;
        case SystemColor::GrayText:
            return COLOR_GRAYTEXT;
    }
    // Reached only by a value outside the listed roles, which gets the button face.
    return COLOR_BTNFACE;
}

}  // namespace

std::uint32_t RgbOf(TColor color) {
    if (!color.isSystem())
        return color.rgb();
    const COLORREF bgr = GetSysColor(sysColorIndex(color.role()));
    // COLORREF keeps red in the lowest byte, so red and blue change places: 0x00C0A080 becomes
    // 0x80A0C0.
    return static_cast<std::uint32_t>(GetRValue(bgr)) << 16 |
           static_cast<std::uint32_t>(GetGValue(bgr)) << 8 | GetBValue(bgr);
}

}  // namespace orv::ui
