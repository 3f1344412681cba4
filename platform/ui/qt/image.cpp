#include "image.h"

#include <QImageReader>
#include <QPainter>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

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

// The format the first bytes of a picture file show, for the three kinds a picture may
// be; null for anything else. Told so, Qt loads the one image plugin that format needs
// (JPEG) instead of every plugin it has, to ask each whether it knows the content.
const char* formatShownBy(const std::filesystem::path& path) {
    char head[8] = {};
    std::ifstream(path, std::ios::binary).read(head, sizeof head);
    const std::string_view bytes(head, sizeof head);
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return "png";
    if (bytes.starts_with("BM"))
        return "bmp";
    return nullptr;
}

// Pictures decoded in this run, by file, while the file stays as it was: the splash and
// the selection window show the same emblem, each at every activation.
struct Decoded {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    QImage picture;
};

std::map<std::filesystem::path, Decoded>& decodedPictures() {
    static std::map<std::filesystem::path, Decoded> pictures;
    return pictures;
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

    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(path, ec);
    const auto size = std::filesystem::file_size(path, ec);
    const auto known = decodedPictures().find(path);
    if (!ec && known != decodedPictures().end() && known->second.modified == modified &&
        known->second.size == size) {
        return known->second.picture;
    }

    // The content decides the format, as a file may be misnamed.
    QImageReader reader(QString::fromStdU16String(path.u16string()));
    if (const char* format = formatShownBy(path)) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    } else {
        reader.setDecideFormatFromContent(true);
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        throw PictureError(jpeg ? "JPEG error #53" : "Bitmap image is not valid");
    }
    if (!ec)
        decodedPictures()[path] = Decoded{modified, size, picture};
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
