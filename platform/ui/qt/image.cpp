#include "platform/ui/image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include "clickable.h"

namespace orv::ui {
namespace qt {
namespace {

// The format the first bytes of a picture show, for the three kinds a picture may be;
// null for anything else. Told so, Qt loads the one image plugin that format needs
// (JPEG) instead of every plugin it has, to ask each whether it knows the content.
const char* formatShownBy(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return "png";
    if (bytes.starts_with("BM"))
        return "bmp";
    return nullptr;
}

class ImageWidget : public ClickableWidget {
public:
    explicit ImageWidget(Image* image) : ClickableWidget(image), image_(image) {}

    // The picture as Qt draws it, converted once per picture.
    const QImage& shown() {
        if (shownBits_ != image_->GetPicture().Bits()) {
            shown_ = ToQImage(image_->GetPicture());
            shownBits_ = image_->GetPicture().Bits();
        }
        return shown_;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_->GetPicture().Empty())
            return;
        const Rect at = image_->PictureRect();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(at.left, at.top, at.width, at.height), shown());
    }

private:
    Image* image_;
    QImage shown_;
    const std::uint32_t* shownBits_ = nullptr;
};

}  // namespace
}  // namespace qt

Picture DecodePicture(std::string_view bytes) {
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (const char* format = qt::formatShownBy(bytes)) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    } else {
        reader.setDecideFormatFromContent(true);
    }
    return qt::FromQImage(reader.read());
}

Image::Image(Component* parent, const char* name) : ClickableControl(parent, name) {
    SetNative(qt::MakeNative(this, new qt::ImageWidget(this)));
}

void Image::Redraw() {
    qt::WidgetOf(this)->update();
}

}  // namespace orv::ui
