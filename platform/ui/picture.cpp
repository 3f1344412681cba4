/*
 * Turns a picture file into shared, immutable pixels and remembers what it decoded. LoadPicture
 * checks the extension, then whether the file opens, then the pictures kept from earlier calls,
 * and decodes only when none of those fits. A kept picture is returned on the strength of its file
 * stamp, or, when that is not enough, after comparing the file's bytes. Failures leave as
 * PictureError with a text fit to show.
 */
#include "picture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "common/ascii.h"
#include "common/cp1251.h"
#include "common/file_api.h"
#include "platform/runtime/paths.h"

namespace orv::ui {
namespace {

// The system's words for why a file does not open; empty when it does.
std::string openFailure(const std::filesystem::path& path) {
    // With an error code the queries below do not throw; a failed query counts as "no" and so
    // gives one of the texts.
    std::error_code ec;
    // A bare file name has an empty parent path, so the current directory is checked instead.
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

// Pictures decoded in this run, by file, while the file stays as it was: the splash and
// the selection window show the same emblem, each at every activation. The bytes tell
// where the stamp alone cannot.
struct Decoded {
    FileStamp stamp;
    std::string bytes;
    Picture picture;
};

std::map<std::filesystem::path, Decoded>& decodedPictures() {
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
    // The alpha is forced to opaque: 0x00112233 is stored as 0xFF112233.
    return Picture(width, height,
                   std::vector<std::uint32_t>(std::size_t(width) * height, argb | 0xFF000000u),
                   false);
}

Picture Picture::Copy(const Rect& part) const {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(part.width) * part.height);
    // Pixel checks no bounds, so the part must lie inside the picture.
    for (int y = part.top; y < part.bottom(); ++y) {
        for (int x = part.left; x < part.right(); ++x) pixels.push_back(Pixel(x, y));
    }
    return Picture(part.width, part.height, std::move(pixels), hasAlpha_);
}

Picture LoadPicture(const std::string& dosPath) {
    const std::filesystem::path path = runtime::hostPath(dosPath);
    const std::string shownPath = cp1251::fromUtf16(path.u16string());
    const std::string kind = asciiLowered(path.extension().string());
    const bool jpeg = kind == ".jpg" || kind == ".jpeg";
    if (!jpeg && kind != ".png" && kind != ".bmp") {
        // The extension carries its dot, which the message already has: "a.gif" gives "(.gif)",
        // and a name without extension gives "(.)".
        const std::u16string extension = path.extension().u16string();
        throw PictureError(
            "Unknown picture file extension (." +
            cp1251::fromUtf16(std::u16string_view(extension).substr(extension.empty() ? 0 : 1)) +
            ")");
    }

    if (const std::string failure = openFailure(path); !failure.empty()) {
        throw PictureError("Cannot open file \"" + shownPath + "\". " + failure);
    }

    FileApi& api = FileApi::current();
    // Taken before the bytes are read, so a file changed in between is kept under its older stamp
    // and does not match at the next call.
    const std::optional<FileStamp> stamp = api.stamp(path);
    const auto known = decodedPictures().find(path);
    if (stamp && known != decodedPictures().end() && known->second.stamp.vouchesFor(*stamp))
        return known->second.picture;

    // The content decides the format, as a file may be misnamed.
    std::string bytes;
    if (api.readWhole(path, bytes) != 0)
        throw PictureError("Cannot open file \"" + shownPath + "\". Access is denied");
    // Equal stamps that do not vouch for the content still save the decoding when the bytes are
    // equal too.
    if (stamp && known != decodedPictures().end() && known->second.stamp == *stamp &&
        known->second.bytes == bytes) {
        return known->second.picture;
    }
    Picture picture = DecodePicture(bytes);
    if (picture.Empty()) {
        throw PictureError(jpeg ? "JPEG error #53" : "Bitmap image is not valid");
    }
    // Without a stamp there is nothing to compare later, so the picture is not kept. A newer
    // decoding replaces the entry of the same path.
    if (stamp)
        decodedPictures()[path] = Decoded{*stamp, std::move(bytes), picture};
    return picture;
}

}  // namespace orv::ui
