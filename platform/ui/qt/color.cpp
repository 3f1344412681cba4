/*
 * Turns a TColor into a colour Qt can draw with. A plain colour is split into its channels; a
 * system colour is looked up in the desktop's palette at the time of the call, so the result
 * follows a palette change only when it is asked for again. RgbOf takes the same path and returns
 * a bare number.
 */
#include <QGuiApplication>
#include <QPalette>

#include "native.h"

namespace orv::ui {
namespace {

QPalette::ColorRole roleOf(SystemColor color) {
    switch (color) {
        case SystemColor::BtnFace:
            return QPalette::Button;
        case SystemColor::BtnText:
            return QPalette::ButtonText;
        case SystemColor::BtnHighlight:
            return QPalette::Light;
        case SystemColor::BtnShadow:
            return QPalette::Dark;
        case SystemColor::Window:
            return QPalette::Base;
        case SystemColor::WindowText:
            return QPalette::WindowText;
        case SystemColor::Highlight:
            return QPalette::Highlight;
        case SystemColor::HighlightText:
            return QPalette::HighlightedText;
        case SystemColor::MenuHighlight:
            return QPalette::Highlight;
        case SystemColor::InfoBk:
            return QPalette::ToolTipBase;
        case SystemColor::InfoText:
            return QPalette::ToolTipText;
        // The desktop has no title-bar text colour of its own; the text on a
        // highlighted title is the nearest.
        case SystemColor::CaptionText:
            return QPalette::HighlightedText;
        case SystemColor::GrayText:
            return QPalette::PlaceholderText;
    }
    return QPalette::Window;
}

}  // namespace

namespace qt {

QColor ToQColor(TColor color) {
    if (!color.isSystem()) {
        const std::uint32_t rgb = color.rgb();
        // Red is in the high byte: 0xFF8000 gives 255, 128, 0.
        return QColor(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                      static_cast<int>(rgb & 0xFF));
    }
    // Grey text is the window text of the palette's disabled group, so it is answered before the
    // lookup in the active group.
    if (color.role() == SystemColor::GrayText) {
        return QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    }
    return QGuiApplication::palette().color(QPalette::Active, roleOf(color.role()));
}

}  // namespace qt

std::uint32_t RgbOf(TColor color) {
    // QColor::rgb() sets the top byte to 0xFF for alpha; the mask takes it off, so 0xFFFF8000
    // becomes 0xFF8000.
    return qt::ToQColor(color).rgb() & 0xFFFFFF;
}

}  // namespace orv::ui
