/*
 * Turns a Picture into GDI objects that live for one call. dibOf copies the pixels into a new DIB
 * section, and drawPixels selects that into a memory DC and blends, copies or stretches it onto
 * the target. DrawPicture passes no pixels and so gets the picture's own, DrawPictureGrayed passes
 * a recoloured copy, and IconFromPicture uses dibOf directly. Premultiplying happens in dibOf
 * alone, so the pixels handed to it must still have straight alpha. Only the icon outlives its
 * call.
 */
#include "picture_bitmap.h"

#include <vector>

namespace orv::ui::win32 {
namespace {

// A top-down 32-bit DIB section holding the pixels, premultiplied when `premultiply`
// (as AlphaBlend wants them).
HBITMAP dibOf(const Picture& picture, bool premultiply, const std::uint32_t* pixels = nullptr) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width();
    // A negative height makes the rows run top-down, the order in which the loop below copies
    // them.
    info.bmiHeader.biHeight = -picture.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return nullptr;
    const std::size_t count = std::size_t(picture.Width()) * picture.Height();
    auto* out = static_cast<std::uint32_t*>(bits);
    const std::uint32_t* in = pixels != nullptr ? pixels : picture.Bits();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t pixel = in[i];
        if (premultiply) {
            const std::uint32_t a = pixel >> 24;
            // The division rounds down: red 200 at alpha 128 gives 25600 / 255 = 100. No channel
            // can exceed alpha, as AlphaBlend requires.
            const std::uint32_t r = (pixel >> 16 & 0xFF) * a / 255;
            const std::uint32_t g = (pixel >> 8 & 0xFF) * a / 255;
            const std::uint32_t b = (pixel & 0xFF) * a / 255;
            pixel = a << 24 | r << 16 | g << 8 | b;
        }
        out[i] = pixel;
    }
    return bitmap;
}

void drawPixels(HDC dc, const Picture& picture, const std::uint32_t* pixels, const RECT& dest) {
    if (picture.Empty())
        return;
    HBITMAP bitmap = dibOf(picture, picture.HasAlpha(), pixels);
    if (bitmap == nullptr)
        return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const int width = dest.right - dest.left;
    const int height = dest.bottom - dest.top;
    if (picture.HasAlpha()) {
        // The constant alpha of 255 leaves the blending to each pixel's own alpha.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, dest.left, dest.top, width, height, memory, 0, 0, picture.Width(),
                   picture.Height(), blend);
    } else if (width == picture.Width() && height == picture.Height()) {
        BitBlt(dc, dest.left, dest.top, width, height, memory, 0, 0, SRCCOPY);
    } else {
        const int mode = SetStretchBltMode(dc, HALFTONE);
        // GDI asks for the brush origin to be set after choosing HALFTONE, or the brush pattern
        // may be misaligned.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, dest.left, dest.top, width, height, memory, 0, 0, picture.Width(),
                   picture.Height(), SRCCOPY);
        SetStretchBltMode(dc, mode);
    }
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

}  // namespace

void DrawPicture(HDC dc, const Picture& picture, const RECT& dest) {
    drawPixels(dc, picture, nullptr, dest);
}

void DrawPictureGrayed(HDC dc, const Picture& picture, const RECT& dest) {
    if (picture.Empty())
        return;
    std::vector<std::uint32_t> pixels(
        picture.Bits(), picture.Bits() + std::size_t(picture.Width()) * picture.Height());
    for (std::uint32_t& pixel : pixels) {
        // The weights add up to 100, so white stays 255. Pure red gives 255 * 30 / 100 = 76.
        const std::uint32_t grey =
            ((pixel >> 16 & 0xFF) * 30 + (pixel >> 8 & 0xFF) * 59 + (pixel & 0xFF) * 11) / 100;
        // Moves the grey into the upper half: 0 becomes 128, 76 becomes 166 and 255 stays 255.
        // Alpha is left as it was.
        const std::uint32_t light = 128 + grey / 2;
        pixel = (pixel & 0xFF000000u) | light << 16 | light << 8 | light;
    }
    drawPixels(dc, picture, pixels.data(), dest);
}

HICON IconFromPicture(const Picture& picture) {
    if (picture.Empty())
        return nullptr;
    // Icons take straight alpha, so nothing is premultiplied here even when the picture has alpha.
    HBITMAP color = dibOf(picture, false);
    HBITMAP mask = CreateBitmap(picture.Width(), picture.Height(), 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect makes its own copies of both bitmaps, so these still have to be deleted.
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

}  // namespace orv::ui::win32
