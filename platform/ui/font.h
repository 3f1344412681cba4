#pragma once
// Fonts as the windows describe them: a face name and a pixel height in the original's
// convention (negative: the character height; positive: the character-cell height,
// which includes the internal leading). "MS Sans Serif", a bitmap face, comes in six
// sizes only: a height is drawn in the largest of them it does not exceed, and never
// below the smallest, 8 points (character height 11, cell 13). Where the old Windows
// faces are missing (Linux), faces of the same widths stand in (see the backend).

#include <string>
#include <string_view>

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

// The face name in ASCII lower case: faces are named without regard to case.
std::string FaceKey(std::string_view faceName);

// The character height in pixels "MS Sans Serif" is drawn in for the font's height (the
// bitmap face's rule above); 0 for any other face, which scales to any height.
int BitmapCharacterHeight(const TFont& font);

// The width in pixels of a single line of Windows-1251 text drawn in `font`.
int TextWidth(const TFont& font, std::string_view cp1251Text);
// The height in pixels of one line of text in `font` (ascent plus descent).
int TextHeight(const TFont& font);

}  // namespace orv::ui
