#include <QFontMetrics>
#include <QPalette>
#include <QWidget>

#include "parts.h"

namespace orv::ui {
namespace qt {

QStringList FamiliesFor(const std::string& faceName) {
    const std::string face = FaceKey(faceName);
    // Liberation's faces have the widths of Windows' core fonts; where they are missing
    // the condensed DejaVu face comes nearest in width, then the plain one.
    if (face == "times new roman" || face == "ms serif" || face == "serif") {
        return {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif Condensed"),
                QStringLiteral("DejaVu Serif")};
    }
    if (face == "courier new" || face == "courier" || face == "fixedsys") {
        return {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    }
    // MS Sans Serif, Arial, Tahoma and whatever else: the sans face. Liberation Sans
    // at 11 pixels is as wide as MS Sans Serif at 8 points.
    return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed"),
            QStringLiteral("DejaVu Sans")};
}

QFont ToQFont(const TFont& font) {
    QFont result;
    result.setFamilies(FamiliesFor(font.name));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    const int height = font.height;
    if (const int character = BitmapCharacterHeight(font)) {
        result.setPixelSize(character);  // character height = em size
    } else if (height < 0) {
        result.setPixelSize(-height);
    } else if (height > 0) {
        // Cell height: the largest em size whose ascent plus descent still fits.
        int pixels = height;
        result.setPixelSize(pixels);
        while (pixels > 1 && QFontMetrics(result).height() > height) {
            result.setPixelSize(--pixels);
        }
    } else {
        result.setPixelSize(11);
    }
    return result;
}

void ApplyQtFont(QWidget* widget, const TFont& font) {
    widget->setFont(ToQFont(font));
    QPalette palette = widget->palette();
    const QColor text = ToQColor(font.color);
    // Disabled texts keep the desktop's grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(group, role, text);
        }
    }
    widget->setPalette(palette);
}

}  // namespace qt

int TextWidth(const TFont& font, std::string_view cp1251Text) {
    return QFontMetrics(qt::ToQFont(font)).horizontalAdvance(toQString(cp1251Text));
}

int TextHeight(const TFont& font) {
    return QFontMetrics(qt::ToQFont(font)).height();
}

}  // namespace orv::ui
