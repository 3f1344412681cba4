#pragma once
// Fonts as the windows describe them: a face name and a pixel height in the original's
// convention (negative: the character height; positive: the character-cell height,
// which includes the internal leading). Old Windows faces map to installed faces of the
// same widths (Liberation), with fallbacks. "MS Sans Serif", a bitmap face, comes in
// six sizes only: a height is drawn in the largest of them it does not exceed, and
// never below the smallest, 8 points (character height 11, cell 13).

#include <QFont>
#include <QStringList>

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

// The installed families that stand in for a Windows face name, the preferred first.
QStringList familiesFor(const std::string& faceName);

QFont toQFont(const TFont& font);

}  // namespace orv::ui
