#pragma once
// Picture: a decoded image (JPEG, PNG or BMP) as 32-bit pixels, and the loading of a
// picture file with the original library's error texts. Decoding is the backend's
// (Qt's image readers on Linux, WIC on Windows); the rest is the layer's own.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"

namespace orv::ui {

// Pixels are 0xAARRGGBB, row by row from the top, not premultiplied. A picture without
// an alpha channel has every alpha at 0xFF. Copies share their pixels (a picture is
// immutable once made), so a decoded file is kept and handed out cheaply.
class Picture {
public:
    Picture() = default;
    // `pixels` holds width × height values.
    Picture(int width, int height, std::vector<std::uint32_t> pixels, bool hasAlpha);
    // One colour all over, without alpha.
    static Picture Filled(int width, int height, std::uint32_t argb);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasAlpha() const { return hasAlpha_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    std::uint32_t Pixel(int x, int y) const { return (*pixels_)[y * width_ + x]; }
    // The first pixel, or null for an empty picture; equal for copies of one picture.
    const std::uint32_t* Bits() const { return pixels_ ? pixels_->data() : nullptr; }
    // A part of the picture (within its bounds).
    Picture Copy(const Rect& part) const;

private:
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    std::shared_ptr<const std::vector<std::uint32_t>> pixels_;
};

// A picture that could not be loaded, with the original library's texts:
// 'Cannot open file "<path>". <reason>', "Unknown picture file extension (.<ext>)",
// "JPEG error #53", "Bitmap image is not valid".
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a picture file (a DOS path, Windows-1251, backslashes allowed: see
// runtime::hostPath); JPEG, PNG and BMP, whatever the extension says once it is one of
// theirs. Pictures decoded in this run are kept while their file stays the same.
// Throws PictureError.
Picture LoadPicture(const std::string& dosPath);

// Decodes the bytes of a JPEG, PNG or BMP file (the backend's); an empty picture when
// they are none of these or damaged.
Picture DecodePicture(std::string_view bytes);

}  // namespace orv::ui
