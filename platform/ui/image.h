#pragma once
// Image: a picture control. Pictures load from files named as the programs name them
// (Windows-1251, backslashes allowed); JPEG, PNG and BMP. By default the picture is
// drawn unscaled from the top left corner; "proportional" scales a larger picture down
// to fit, keeping its proportions.

#include <QImage>

#include <stdexcept>
#include <string>

#include "control.h"

namespace orv::ui {

// A picture that could not be loaded, with the original library's texts:
// 'Cannot open file "<path>". <reason>', "Unknown picture file extension (.<ext>)",
// "JPEG error #53", "Bitmap image is not valid".
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a picture file; throws PictureError.
QImage LoadPicture(const std::string& dosPath);

class Image : public ClickableControl {
    Q_OBJECT

public:
    Image(QWidget* parent, const char* name);

    // Replaces the picture; on failure throws PictureError and keeps the old one.
    void LoadFromFile(const std::string& dosPath);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

    bool Proportional() const { return proportional_; }
    void SetProportional(bool proportional);

    // Where the picture is drawn, in control pixels.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool proportional_ = false;
};

}  // namespace orv::ui
