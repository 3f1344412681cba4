/*
 * Loads pictures from disk and builds them from pixels in memory. LoadPicture first turns down
 * unknown extensions, then files that cannot be opened, and only then looks for an earlier result;
 * it reads and decodes the file when there is none that still matches. Failures found on the way
 * are thrown as PictureError with a text ready to show.
 */
#include "picture.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "common/cp1251.h"
#include "platform/runtime/paths.h"

namespace orv::ui {
namespace {

std::string lowered(std::string text) {
    // The cast matters: tolower is undefined for negative values, which Windows-1251 letters can
    // be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The system's words for why a file does not open; empty when it does.
std::string openFailure(const std::filesystem::path& path) {
    std::error_code ec;
    // A bare file name has an empty parent, so "." stands in for it. The folder is tested first
    // because a missing folder also makes the file missing, which would give the less exact
    // message.
    if (!std::filesystem::is_directory(path.parent_path().empty() ? "." : path.parent_path(), ec)) {
        return "The system cannot find the path specified";
    }
    if (!std::filesystem::exists(path, ec))
        return "The system cannot find the file specified";
    // Tested before opening, as some systems let a stream open a directory.
    if (std::filesystem::is_directory(path, ec))
        return "Access is denied";
    if (!std::ifstream(path, std::ios::binary))
        return "Access is denied";
    return {};
}

// Pictures decoded in this run, by file, while the file stays as it was: the splash and
// the selection window show the same emblem, each at every activation.
struct Decoded {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    Picture picture;
};

std::map<std::filesystem::path, Decoded>& decodedPictures() {
    // Lives until the program ends; entries are replaced when a file changes but never removed.
    static std::map<std::filesystem::path, Decoded> pictures;
    return pictures;
}

}  // namespace

Picture::Picture(int width, int height, std::vector<std::uint32_t> pixels, bool hasAlpha)
    : width_(width),
      height_(height),
      hasAlpha_(hasAlpha),
      pixels_(std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels))) {}

Picture Picture::Filled(int width, int height, std::uint32_t argb) {
    // The alpha byte is forced to opaque, which is why hasAlpha is false: 0x00FF0000 becomes
    // 0xFFFF0000.
    return Picture(width, height,
                   std::vector<std::uint32_t>(std::size_t(width) * height, argb | 0xFF000000u),
                   false);
}

Picture Picture::Copy(const Rect& part) const {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(part.width) * part.height);
    for (int y = part.top; y < part.bottom(); ++y) {
        for (int x = part.left; x < part.right(); ++x) pixels.push_back(Pixel(x, y));
    }
    return Picture(part.width, part.height, std::move(pixels), hasAlpha_);
}

Picture LoadPicture(const std::string& dosPath) {
    const std::filesystem::path path = runtime::hostPath(dosPath);
    const std::string shownPath = cp1251::fromUtf16(path.u16string());
    const std::string kind = lowered(path.extension().string());
    const bool jpeg = kind == ".jpg" || kind == ".jpeg";
    if (!jpeg && kind != ".png" && kind != ".bmp") {
        // Drops the leading dot, ".gif" giving "gif"; with no extension it starts at 0, since
        // substr(1) on an empty view would throw.
        const std::u16string extension = path.extension().u16string();
        throw PictureError(
            "Unknown picture file extension (." +
            cp1251::fromUtf16(std::u16string_view(extension).substr(extension.empty() ? 0 : 1)) +
            ")");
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
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    Picture picture = DecodePicture(bytes);
    if (picture.Empty()) {
        // The wording follows the extension, not the content, so a broken .png reports the bitmap
        // message. Throwing here also keeps empty pictures out of the map.
        throw PictureError(jpeg ? "JPEG error #53" : "Bitmap image is not valid");
    }
    if (!ec)
        decodedPictures()[path] = Decoded{modified, size, picture};
    return picture;
}

}  // namespace orv::ui
