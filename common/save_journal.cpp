/*
 * Builds and checks the bytes of a journal, names its place, and writes content over the target.
 * encode, decode and pathFor all go through identity, so different spellings of one path lead to
 * the same journal. decode reads the trailer from the end of the bytes, so its layout must change
 * together with encode.
 */
#include "save_journal.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "file_api.h"
#include "fnv1a.h"
#include "save_hold.h"

namespace orv::journal {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic = "ORVJRNL1";
constexpr std::size_t kTrailerSize = 8 + 4 + 8 + kMagic.size();

void putLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::uint64_t getLittleEndian(std::string_view in, int bytes) {
    std::uint64_t value = 0;
    // Starts at the last, highest byte. The unsigned cast keeps bytes from 0x80 up from being
    // sign-extended into the higher bits.
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[i]);
    return value;
}

std::string pathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

// Errors go to `ec` rather than being thrown: the path is then only tidied as text, with links not
// followed. weakly_canonical also accepts a target that does not exist yet.
fs::path identity(const fs::path& target) {
    std::error_code ec;
    fs::path absolute = fs::absolute(target, ec);
    if (ec)
        absolute = target;
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

fs::path pathFor(const fs::path& target) {
    const fs::path folder = FileApi::current().stateFolder();
    if (folder.empty())
        return {};
    // Sixteen hex digits and the closing zero byte.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(fnv1a(pathText(identity(target)))));
    return folder / (std::string(name) + ".journal");
}

std::string encode(const fs::path& target, std::string_view content) {
    const std::string path = pathText(identity(target));
    std::string out;
    out.reserve(content.size() + path.size() + kTrailerSize);
    out.append(content);
    out.append(path);
    putLittleEndian(out, content.size(), 8);
    putLittleEndian(out, path.size(), 4);
    // The hash is taken before its own bytes are appended, so it covers content, path and both
    // lengths. For 5 bytes of content and a 10-byte path, it covers 27 of 43 bytes.
    putLittleEndian(out, fnv1a(out), 8);
    out.append(kMagic);
    return out;
}

std::optional<std::string> decode(std::string_view bytes, const fs::path& target) {
    if (bytes.size() < kTrailerSize || !bytes.ends_with(kMagic))
        return std::nullopt;
    const std::size_t checked = bytes.size() - kTrailerSize + 12;  // up to the check
    const std::string_view trailer = bytes.substr(bytes.size() - kTrailerSize);
    const std::uint64_t n = getLittleEndian(trailer, 8);
    const std::uint64_t m = getLittleEndian(trailer.substr(8), 4);
    if (getLittleEndian(trailer.substr(12), 8) != fnv1a(bytes.substr(0, checked)) ||
        n + m != bytes.size() - kTrailerSize) {
        return std::nullopt;
    }
    // Two paths may share a hash and so a journal name; the stored path tells them apart.
    if (bytes.substr(n, m) != pathText(identity(target)))
        return std::nullopt;
    return std::string(bytes.substr(0, n));
}

Rewrite rewrite(const fs::path& target, std::string_view content, bool durable, bool holdHalfWay) {
    FileApi& api = FileApi::current();
    errno = 0;
    std::FILE* file = api.open(target, "w+b");
    // Opening with "w+b" truncates, so from here on a failure counts as Damaged, even if no byte
    // was written.
    if (file == nullptr)
        return Rewrite::Untouched;
    const std::size_t half = holdHalfWay ? content.size() / 2 : content.size();
    bool written = api.write(content.data(), half, file) == half;
    if (written && holdHalfWay) {
        // Pushes the first half out of the stream's buffer, so a program ended during the hold
        // leaves it in the file.
        written = api.flush(file) == 0;
        holdSaveIfAsked();
        written = written && api.write(content.data() + half, content.size() - half, file) ==
                                 content.size() - half;
    }
    const bool flushed = written && (durable ? api.sync(file) : api.flush(file)) == 0;
    const int error = errno;
    const bool closed = api.close(file) == 0;
    if (flushed && closed)
        return Rewrite::Done;
    // Closing may have changed errno, so the earlier failure is put back; if only the close
    // failed, its own errno stands.
    if (!flushed)
        errno = error == 0 ? EIO : error;
    return Rewrite::Damaged;
}

std::optional<std::string> readAll(std::FILE* file) {
    FileApi& api = FileApi::current();
    if (api.seek(file, 0) != 0)
        return std::nullopt;
    std::string content;
    char chunk[16384];
    for (;;) {
        const std::size_t got = api.read(chunk, sizeof chunk, file);
        content.append(chunk, got);
        // A short chunk ends the loop, whether by end or error. 20000 bytes come as 16384 and
        // 3616; an exact multiple takes one more read, giving 0.
        if (got < sizeof chunk)
            break;
    }
    if (std::ferror(file))
        return std::nullopt;
    return content;
}

}  // namespace orv::journal
