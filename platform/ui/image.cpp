#include "image.h"

#include <QImageReader>
#include <QPainter>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/runtime/paths.h"

namespace orv::ui {
namespace {

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The system's words for why a file does not open; empty when it does.
std::string openFailure(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_directory(path.parent_path().empty() ? "." : path.parent_path(), ec)) {
        return "The system cannot find the path specified";
    }
    if (!std::filesystem::exists(path, ec))
        return "The system cannot find the file specified";
    if (std::filesystem::is_directory(path, ec))
        return "Access is denied";
    if (!std::ifstream(path, std::ios::binary))
        return "Access is denied";
    return {};
}

}  // namespace

QImage LoadPicture(const std::string& dosPath) {
    const std::filesystem::path path = runtime::hostPath(dosPath);
    const std::string shownPath = toCp1251(QString::fromStdU16String(path.u16string()));
    const std::string kind = lowered(path.extension().string());
    const bool jpeg = kind == ".jpg" || kind == ".jpeg";
    if (!jpeg && kind != ".png" && kind != ".bmp") {
        throw PictureError(
            "Unknown picture file extension (." +
            toCp1251(QString::fromStdU16String(path.extension().u16string()).mid(1)) + ")");
    }

    if (const std::string failure = openFailure(path); !failure.empty()) {
        throw PictureError("Cannot open file \"" + shownPath + "\". " + failure);
    }

    // The content decides the format, as a file may be misnamed.
    QImageReader reader(QString::fromStdU16String(path.u16string()));
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        throw PictureError(jpeg ? "JPEG error #53" : "Bitmap image is not valid");
    }
    return picture;
}

Image::Image(QWidget* parent, const char* name) : ClickableControl(parent, name) {}

void Image::LoadFromFile(const std::string& dosPath) {
    SetPicture(LoadPicture(dosPath));
}

void Image::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void Image::SetProportional(bool proportional) {
    proportional_ = proportional;
    update();
}

QRect Image::PictureRect() const {
    if (picture_.isNull())
        return {};
    QSize size = picture_.size();
    if (proportional_ && (size.width() > width() || size.height() > height())) {
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    }
    return QRect(QPoint(0, 0), size);
}

void Image::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureRect(), picture_);
}

}  // namespace orv::ui
