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
    int height = font.height;
    if (lowered(font.name) == "ms sans serif") {
        // A bitmap face: Windows never drew it below its smallest size, 8 points
        // (a character height of 11 pixels, a cell of 13).
        if (height > 0 && height < 13)
            height = 13;
        if (height < 0 && height > -11)
            height = -11;
    }
    QFont result;
    result.setFamilies({familyFor(font.name), QStringLiteral("DejaVu Sans")});
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    if (height < 0) {
        result.setPixelSize(-height);  // character height = em size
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

}  // namespace orv::ui
