#pragma once
// Fonts as the windows describe them: a face name and a pixel height in the original's
// convention (negative: the character height; positive: the character-cell height,
// which includes the internal leading). Old Windows faces map to installed ones;
// "MS Sans Serif", a bitmap face, is never smaller than its smallest size, 8 points.

#include <QFont>

#include <string>

#include "color.h"

namespace orv::ui {

struct TFont {
    std::string name = "MS Sans Serif";
    int height = -11;
    TColor color = clWindowText;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const TFont&, const TFont&) = default;
};

// The installed family that stands in for a Windows face name.
QString familyFor(const std::string& faceName);

QFont toQFont(const TFont& font);

}  // namespace orv::ui
