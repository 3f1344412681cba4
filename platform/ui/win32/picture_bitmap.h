#pragma once
// Pictures on GDI: drawn into a device context (scaled when the rectangle says so,
// blended where they have alpha) and made into icons.

#include <windows.h>

#include "platform/ui/picture.h"

namespace orv::ui::win32 {

// Draws `picture` into `dest`, scaling it to fit the rectangle.
void DrawPicture(HDC dc, const Picture& picture, const RECT& dest);
// Draws the picture greyed, as a disabled glyph without an image of its own.
void DrawPictureGrayed(HDC dc, const Picture& picture, const RECT& dest);
// An icon of the picture; the caller destroys it. Null for an empty picture.
HICON IconFromPicture(const Picture& picture);

}  // namespace orv::ui::win32
