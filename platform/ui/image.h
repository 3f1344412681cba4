#pragma once
// Image: a picture on the form (see picture.h for the files it reads). By default the
// picture is drawn unscaled from the top left corner; "proportional" scales a larger
// picture down to fit, keeping its proportions.

#include <string>

#include "control.h"
#include "picture.h"

namespace orv::ui {

class Image : public ClickableControl {
public:
    Image(Component* parent, const char* name);

    // Replaces the picture; on failure throws PictureError and keeps the old one.
    void LoadFromFile(const std::string& dosPath);
    void SetPicture(const Picture& picture);
    const Picture& GetPicture() const { return picture_; }

    bool Proportional() const { return proportional_; }
    void SetProportional(bool proportional);

    // Where the picture is drawn, in control pixels; empty without a picture.
    Rect PictureRect() const;

private:
    void Redraw();  // the backend's

    Picture picture_;
    bool proportional_ = false;
};

}  // namespace orv::ui
