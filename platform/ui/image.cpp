/*
 * Holds the picture and its scaling flag, asks for a redraw whenever either is set, and works out
 * the rectangle the picture fills.
 */
#include "image.h"

namespace orv::ui {

void Image::LoadFromFile(const std::string& dosPath) {
    SetPicture(LoadPicture(dosPath));
}

void Image::SetPicture(const Picture& picture) {
    picture_ = picture;
    Redraw();
}

void Image::SetProportional(bool proportional) {
    proportional_ = proportional;
    Redraw();
}

Rect Image::PictureRect() const {
    if (picture_.Empty())
        return {};
    int width = picture_.Width();
    int height = picture_.Height();
    if (proportional_ && (width > Width() || height > Height())) {
        // The largest size of the picture's proportions that fits, rounded down.
        const long long fittedWidth = static_cast<long long>(Height()) * width / height;
        if (fittedWidth <= Width()) {
            width = static_cast<int>(fittedWidth);
            height = Height();
        } else {
            // Needs the picture's own width, so it comes before width is overwritten: 200 × 100 in
            // a 100 × 80 control gives fittedWidth 160, too wide, hence 100 × 50.
            height = static_cast<int>(static_cast<long long>(Width()) * height / width);
            width = Width();
        }
    }
    return Rect{0, 0, width, height};
}

}  // namespace orv::ui
