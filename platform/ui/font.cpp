#include "font.h"

#include <QFontMetrics>

#include <algorithm>
#include <cctype>

namespace orv::ui {
namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

QString familyFor(const std::string& faceName) {
    const std::string face = lowered(faceName);
    if (face == "times new roman" || face == "ms serif" || face == "serif") {
        return QStringLiteral("DejaVu Serif");
    }
    if (face == "courier new" || face == "courier" || face == "fixedsys") {
        return QStringLiteral("DejaVu Sans Mono");
    }
    // MS Sans Serif, Arial, Tahoma and whatever else: the installed sans face.
    return QStringLiteral("DejaVu Sans");
}

QFont toQFont(const TFont& font) {
    QFont result;
    result.setFamilies({familyFor(font.name), QStringLiteral("DejaVu Sans")});
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    if (font.height < 0) {
        result.setPixelSize(-font.height);  // character height = em size
    } else if (font.height > 0) {
        // Cell height: the largest em size whose ascent plus descent still fits.
        int pixels = font.height;
        result.setPixelSize(pixels);
        while (pixels > 1 && QFontMetrics(result).height() > font.height) {
            result.setPixelSize(--pixels);
        }
    } else {
        result.setPixelSize(11);
    }
    return result;
}

}  // namespace orv::ui
