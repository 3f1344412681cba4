#include "zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "common/translation.h"
#include "common/utf8.h"

namespace orv::word {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::uint32_t kDirectorySignature = 0x02014B50;
constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kZip64Extra = 0x0001;
constexpr std::uint32_t kInZip64Extra = 0xFFFFFFFF;
constexpr std::uint16_t kUtf8Name = 1 << 11;
// As many entries as an archive without zip64 records holds, and as the writer writes:
// a package with more could not be saved, and each costs memory to list.
constexpr std::uint64_t kEntryLimit = 0xFFFF;

constexpr char kNotZip[] = N_("Not a zip archive");
constexpr char kDamagedDirectory[] = N_("its directory is damaged");
constexpr char kSeveralDisks[] = N_("it spans several disks");

// Whether `length` bytes from `offset` lie within `size` bytes, without overflowing.
bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

// A record of the file, checked to lie within it; fields are read little-endian by
// their offset, and one past the record's end is the record's damage (an English text,
// translated when thrown).
class Record {
public:
    Record(std::string_view file, std::uint64_t offset, std::uint64_t length, const char* damage)
        : damage_(damage) {
        if (!within(offset, length, file.size()))
            throw ZipError(tr1251(damage));
        bytes_ = file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    }

    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(number(at, 2)); }
    std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(number(at, 4)); }
    std::uint64_t u64(std::size_t at) const { return number(at, 8); }
    std::string_view bytes(std::size_t at, std::size_t length) const {
        if (!within(at, length, bytes_.size()))
            throw ZipError(tr1251(damage_));
        return bytes_.substr(at, length);
    }

private:
    std::uint64_t number(std::size_t at, std::size_t width) const {
        const std::string_view field = bytes(at, width);
        std::uint64_t value = 0;
        for (std::size_t i = width; i-- > 0;)
            value = (value << 8) | static_cast<unsigned char>(field[i]);
        return value;
    }

    std::string_view bytes_;
    const char* damage_;
};

struct Directory {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t count = 0;
};

// The directory as the end record at `at` places it, or the zip64 end record its
// locator points to.
Directory directoryFrom(std::string_view file, std::size_t at) {
    const Record end(file, at, kEndSize, kNotZip);
    if (end.u16(4) != 0 || end.u16(6) != 0 || end.u16(8) != end.u16(10))
        throw ZipError(tr1251(kSeveralDisks));
    Directory directory{end.u32(16), end.u32(12), end.u16(10)};
    std::uint64_t directoryEnd = at;  // at the latest
    if (at >= kZip64LocatorSize &&
        Record(file, at - kZip64LocatorSize, 4, kNotZip).u32(0) == kZip64LocatorSignature) {
        const Record locator(file, at - kZip64LocatorSize, kZip64LocatorSize, kNotZip);
        if (locator.u32(4) != 0 || locator.u32(16) > 1)
            throw ZipError(tr1251(kSeveralDisks));
        directoryEnd = locator.u64(8);
        const Record zip64(file, directoryEnd, kZip64EndSize,
                           N_("its zip64 end record is damaged"));
        if (zip64.u32(0) != kZip64EndSignature)
            throw ZipError(tr1251("its zip64 end record is damaged"));
        if (zip64.u32(16) != 0 || zip64.u32(20) != 0 || zip64.u64(24) != zip64.u64(32))
            throw ZipError(tr1251(kSeveralDisks));
        directory = {zip64.u64(48), zip64.u64(40), zip64.u64(32)};
        if (directory.count > kEntryLimit) {
            throw ZipError(
                format(tr1251("it holds more than %s entries"), {std::to_string(kEntryLimit)}));
        }
    }
    if (!within(directory.offset, directory.size, directoryEnd))
        throw ZipError(tr1251("its directory lies outside the file"));
    // Every entry takes at least its fixed part: a count beyond that is no count.
    if (directory.count > directory.size / kDirectoryEntrySize)
        throw ZipError(tr1251(kDamagedDirectory));
    return directory;
}

// The last end record whose comment ends within the file; the comment is at most 64 KiB.
Directory findDirectory(std::string_view file) {
    if (file.size() < kEndSize)
        throw ZipError(tr1251(kNotZip));
    std::size_t at = file.size() - kEndSize;
    const std::size_t first = at > kLongestComment ? at - kLongestComment : 0;
    for (;;) {
        at = file.rfind("PK\5\6", at);
        if (at == std::string_view::npos || at < first)
            throw ZipError(tr1251(kNotZip));
        const Record end(file, at, kEndSize, kNotZip);
        if (within(at + kEndSize, end.u16(20), file.size()))
            return directoryFrom(file, at);
        if (at == 0)
            throw ZipError(tr1251(kNotZip));
        --at;
    }
}

// The real sizes and offset of an entry whose 32-bit fields say they are in its zip64
// extra field, there in this order. Without that field they stay as they are; one too
// short for them is damage.
void readZip64Extra(std::string_view extra, ZipItem& item) {
    const bool size = item.size == kInZip64Extra;
    const bool packedSize = item.packedSize == kInZip64Extra;
    const bool localHeader = item.localHeader == kInZip64Extra;
    if (!size && !packedSize && !localHeader)
        return;
    const Record fields(extra, 0, extra.size(), kDamagedDirectory);
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const std::uint16_t id = fields.u16(at);
        const std::uint16_t length = fields.u16(at + 2);
        if (id == kZip64Extra) {
            const Record zip64(extra, at + 4, length, kDamagedDirectory);
            std::size_t next = 0;
            const auto take = [&](bool wanted, std::uint64_t& value) {
                if (wanted) {
                    value = zip64.u64(next);
                    next += 8;
                }
            };
            take(size, item.size);
            take(packedSize, item.packedSize);
            take(localHeader, item.localHeader);
            return;
        }
        at += 4 + std::size_t{length};
    }
}

// Code page 437, the zip format's own for names not marked UTF-8, from 0x80 on.
// clang-format off
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

std::string fromCp437(std::string_view raw) {
    // Written in place: a byte gives at most three.
    std::string text(raw.size() * 3, '\0');
    char* end = text.data();
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        end = utf8::encode(byte < 0x80 ? char32_t{byte} : kCp437High[byte - 0x80], end);
    }
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

// A name as UTF-8: as it is when it reads so, else from code page 437 unless it claims
// to be UTF-8. A NUL inside would cut it short wherever it is written.
std::string nameOf(std::string_view raw, std::uint16_t flags) {
    if (raw.find('\0') != std::string_view::npos)
        throw ZipError(tr1251("damaged entry"));
    if (utf8::valid(raw))
        return std::string(raw);
    if ((flags & kUtf8Name) != 0)
        throw ZipError(tr1251("damaged entry"));
    return fromCp437(raw);
}

std::vector<ZipItem> readDirectory(std::string_view file, const Directory& directory) {
    const Record records(file, directory.offset, directory.size, kDamagedDirectory);
    std::vector<ZipItem> items;
    items.reserve(static_cast<std::size_t>(directory.count));
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < directory.count; ++i) {
        const std::string_view fixed = records.bytes(at, kDirectoryEntrySize);
        const Record entry(fixed, 0, fixed.size(), kDamagedDirectory);
        if (entry.u32(0) != kDirectorySignature)
            throw ZipError(tr1251(kDamagedDirectory));
        const std::size_t nameLength = entry.u16(28);
        const std::size_t extraLength = entry.u16(30);
        const std::size_t commentLength = entry.u16(32);
        ZipItem item;
        item.flags = entry.u16(8);
        item.method = entry.u16(10);
        item.modified = DosTime{entry.u16(12), entry.u16(14)};
        item.crc = entry.u32(16);
        item.packedSize = entry.u32(20);
        item.size = entry.u32(24);
        item.localHeader = entry.u32(42);
        const std::size_t nameAt = at + kDirectoryEntrySize;
        item.name = nameOf(records.bytes(nameAt, nameLength), item.flags);
        readZip64Extra(records.bytes(nameAt + nameLength, extraLength), item);
        records.bytes(nameAt + nameLength + extraLength, commentLength);
        at = nameAt + nameLength + extraLength + commentLength;
        items.push_back(std::move(item));
    }
    return items;
}

std::string differentSize(std::uint64_t got, std::uint64_t size) {
    return got > size ? tr1251("it is longer than the directory says")
                      : tr1251("it is shorter than the directory says");
}

// Raw deflate data unpacked as it comes, never past `size`, which it must fill; each
// piece goes to `take` as it is unpacked.
template <class Take>
void inflateInto(std::string_view data, std::uint64_t size, Take&& take) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> ender(&stream, inflateEnd);
    char buffer[16384];
    std::size_t fed = 0;
    std::uint64_t done = 0;
    for (;;) {
        if (stream.avail_in == 0 && fed < data.size()) {
            const std::size_t chunk =
                std::min<std::size_t>(data.size() - fed, std::numeric_limits<uInt>::max());
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
            stream.avail_in = static_cast<uInt>(chunk);
            fed += chunk;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t got = sizeof buffer - stream.avail_out;
        if (got > size - done)
            throw ZipError(differentSize(done + got, size));
        take(buffer, got);
        done += got;
        if (result == Z_STREAM_END)
            break;
        if (result == Z_MEM_ERROR)
            throw std::bad_alloc();
        if (result == Z_BUF_ERROR)  // no progress: the data ends before the stream does
            throw ZipError(tr1251("it is cut short"));
        if (result != Z_OK) {
            throw ZipError(format(
                tr1251("its data is damaged (%s)"),
                {stream.msg != nullptr ? std::string(stream.msg) : tr1251("not deflate data")}));
        }
    }
    if (done != size)
        throw ZipError(differentSize(done, size));
}

std::string inflated(std::string_view data, std::uint64_t size) {
    // Deflate makes at most 1032 bytes of one (zlib's technical details): room for more
    // than that is not taken up front.
    const std::uint64_t most =
        data.size() < (std::uint64_t{1} << 48) ? std::uint64_t{data.size()} * 1032 + 1024 : size;
    std::string out;
    out.reserve(static_cast<std::size_t>(std::min(size, most)));
    inflateInto(data, size, [&](const char* bytes, std::size_t n) { out.append(bytes, n); });
    return out;
}

}  // namespace

ZipReader::ZipReader(std::string_view file) : file_(file) {
    items_ = readDirectory(file_, findDirectory(file_));
}

std::size_t ZipReader::find(std::string_view name) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (sameNameNoCase(items_[i].name, name))
            return i;
    }
    return std::string_view::npos;
}

std::string_view ZipReader::dataOf(const ZipItem& item) const {
    const Record local(file_, item.localHeader, kLocalHeaderSize,
                       N_("its local header lies outside the file"));
    if (local.u32(0) != kLocalSignature)
        throw ZipError(tr1251("its local header is damaged"));
    const std::uint64_t start =
        item.localHeader + kLocalHeaderSize + local.u16(26) + std::uint64_t{local.u16(28)};
    if (!within(start, item.packedSize, file_.size()))
        throw ZipError(tr1251("its data lies outside the file"));
    return file_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(item.packedSize));
}

std::string ZipReader::packed(const ZipItem& item) const {
    return std::string(dataOf(item));
}

void ZipReader::checkPlain(const ZipItem& item) const {
    if (item.encrypted())
        throw ZipError(tr1251("it is encrypted"));
    if (item.method != 0 && item.method != 8) {
        throw ZipError(format(tr1251("it is packed by method %s, which this reader does not know"),
                              {std::to_string(item.method)}));
    }
}

bool ZipReader::verify(const ZipItem& item, std::uint64_t most) const {
    checkPlain(item);
    const std::string_view data = dataOf(item);
    uLong crc = crc32_z(0, nullptr, 0);
    if (item.method == 0) {
        if (data.size() != item.size)
            throw ZipError(differentSize(data.size(), item.size));
        if (data.size() > most)
            return false;
        crc = crc32Of(data);
    } else {
        // Unpacking stops where the data ends, so a size claimed is never taken on trust.
        std::uint64_t done = 0;
        struct Enough {};
        try {
            inflateInto(data, item.size, [&](const char* bytes, std::size_t n) {
                done += n;
                if (done > most)
                    throw Enough{};
                crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes), n);
            });
        } catch (const Enough&) {
            return false;
        }
    }
    if (crc != item.crc)
        throw ZipError(tr1251("its checksum does not match"));
    return true;
}

std::string ZipReader::unpacked(const ZipItem& item, std::uint64_t limit) const {
    if (item.size > limit)
        throw ZipError(format(tr1251("it is larger than %s bytes"), {std::to_string(limit)}));
    checkPlain(item);
    const std::string_view data = dataOf(item);
    if (item.method == 0 && data.size() != item.size)
        throw ZipError(differentSize(data.size(), item.size));
    std::string content = item.method == 0 ? std::string(data) : inflated(data, item.size);
    if (crc32Of(content) != item.crc)
        throw ZipError(tr1251("its checksum does not match"));
    return content;
}

}  // namespace orv::word
