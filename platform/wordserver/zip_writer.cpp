#include "zip_writer.h"

#include <algorithm>
#include <stdexcept>

#include "host_file.h"

namespace orv::word {
namespace {

// A header under construction: fields stored little-endian one after the other.
class Header {
public:
    Header& put16(std::uint16_t value) {
        bytes_[size_++] = static_cast<char>(value & 0xFF);
        bytes_[size_++] = static_cast<char>(value >> 8);
        return *this;
    }
    Header& put32(std::uint32_t value) {
        return put16(static_cast<std::uint16_t>(value & 0xFFFF))
            .put16(static_cast<std::uint16_t>(value >> 16));
    }
    // The view points into this object, so callers must copy it before a temporary Header dies.
    std::string_view bytes() const { return {bytes_, size_}; }

private:
    // 46 bytes is the fixed part of a directory record, the longest of the three; a local header
    // takes 30 and the end record 22. put16 does not check the room left.
    char bytes_[46] = {};
    std::size_t size_ = 0;
};

std::uint32_t fits32(std::size_t value) {
    if (value > 0xFFFFFFFFu)
        throw std::length_error("a package part is too large for a zip archive");
    return static_cast<std::uint32_t>(value);
}

// Where a directory record holds the offset of its entry's local header.
constexpr std::size_t kDirectoryOffsetField = 42;

Header endRecord(std::uint16_t count, std::size_t directorySize, std::uint32_t directoryOffset) {
    return Header()
        .put32(0x06054B50)
        .put16(0)  // this disk
        .put16(0)  // the directory's disk
        .put16(count)
        .put16(count)
        .put32(fits32(directorySize))
        .put32(directoryOffset)
        .put16(0);  // comment
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Appends an entry's local header and bytes to `archive` and its directory record, for a
// local header at `offset`, to `directory`.
void appendRecords(std::string& archive, std::string& directory, std::uint32_t offset,
                   std::string_view name, std::uint16_t method, DosTime modified, std::uint32_t crc,
                   std::uint32_t size, std::string_view packed) {
    const std::uint16_t needed = method == 0 ? 10 : 20;
    const std::uint16_t flags = isAscii(name) ? 0 : 1 << 11;
    if (name.size() > 0xFFFF)
        throw std::length_error("a package part's name is too long for a zip archive");
    const auto nameLength = static_cast<std::uint16_t>(name.size());

    // The fields the local header and the directory entry share, from the version needed
    // to the extra field's length.
    const auto entryFields = [&](Header header) -> Header {
        return header.put16(needed)
            .put16(flags)
            .put16(method)
            .put16(modified.time)
            .put16(modified.date)
            .put32(crc)
            .put32(fits32(packed.size()))
            .put32(size)
            .put16(nameLength)
            .put16(0);  // extra
    };
    archive += entryFields(Header().put32(0x04034B50)).bytes();
    archive += name;
    archive += packed;

    directory += entryFields(Header().put32(0x02014B50).put16(20))
                     .put16(0)  // comment
                     .put16(0)  // disk
                     .put16(0)  // internal attributes
                     .put32(0)  // external attributes
                     .put32(offset)
                     .bytes();
    directory += name;
}

}  // namespace

DosTime dosTime(std::time_t moment) {
    std::tm local{};
    // tm_year counts from 1900, so 80 is 1980, where the date field's year count starts.
    if (!localTime(moment, local) || local.tm_year < 80)
        return DosTime{};
    // Seconds are kept in steps of two: 13:45:31 gives 13<<11 | 45<<5 | 15 = 28079. 5 March 2024
    // gives 44<<9 | 3<<5 | 5 = 22629, tm_mon being zero-based.
    return DosTime{static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                              (local.tm_sec / 2)),
                   static_cast<std::uint16_t>(((local.tm_year - 80) << 9) |
                                              ((local.tm_mon + 1) << 5) | local.tm_mday)};
}

ZipEntry storedEntry(std::string name, std::string data, DosTime modified) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.modified = modified;
    // Checksum and size are taken while data still holds the bytes, before the move below.
    entry.crc = crc32Of(data);
    entry.size = fits32(data.size());
    entry.packed = std::move(data);
    return entry;
}

ZipWriter::ZipWriter(std::size_t expectedSize) {
    archive_.reserve(expectedSize);
}

void ZipWriter::add(const ZipEntry& entry) {
    add(entry.name, entry.method, entry.modified, entry.crc, entry.size, entry.packed);
}

void ZipWriter::addStored(std::string_view name, std::string_view data, DosTime modified,
                          std::uint32_t crc) {
    add(name, 0, modified, crc, fits32(data.size()), data);
}

void ZipWriter::add(std::string_view name, std::uint16_t method, DosTime modified,
                    std::uint32_t crc, std::uint32_t size, std::string_view packed) {
    if (count_ == 0xFFFF)
        throw std::length_error("too many parts for a zip archive");
    appendRecords(archive_, directory_, fits32(archive_.size()), name, method, modified, crc, size,
                  packed);
    ++count_;
}

std::string ZipWriter::finish() {
    const std::uint32_t offset = fits32(archive_.size());
    archive_ += directory_;
    archive_ += endRecord(count_, directory_.size(), offset).bytes();
    return std::move(archive_);
}

ZipFrame::ZipFrame(const std::vector<ZipEntry>& entries, std::size_t changing)
    : name_(entries.at(changing).name) {
    ZipWriter before(0);
    ZipWriter after(0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == changing)
            continue;
        ZipWriter& side = i < changing ? before : after;
        if (i > changing)
            offsetFields_.push_back(side.directory_.size() + kDirectoryOffsetField);
        side.add(entries[i]);
    }
    before_ = std::move(before.archive_);
    after_ = std::move(after.archive_);
    directoryBefore_ = std::move(before.directory_);
    directoryAfter_ = std::move(after.directory_);
    count_ = static_cast<std::uint16_t>(before.count_ + after.count_);
    if (count_ == 0xFFFF)
        throw std::length_error("too many parts for a zip archive");
}

std::string ZipFrame::write(std::string_view data, DosTime modified, std::uint32_t crc) const {
    // One buffer, reserved once: the new entry's local record goes straight into it.
    const std::size_t record = 46 + name_.size();
    const std::size_t total = before_.size() + 30 + name_.size() + data.size() + after_.size() +
                              directoryBefore_.size() + record + directoryAfter_.size() + 22;
    std::string archive;
    archive.reserve(total);
    std::string directory;
    directory.reserve(record);
    archive += before_;
    appendRecords(archive, directory, fits32(before_.size()), name_, 0, modified, crc,
                  fits32(data.size()), data);
    const std::uint32_t afterStart = fits32(archive.size());
    archive += after_;
    const std::uint32_t directoryStart = fits32(archive.size());
    archive += directoryBefore_;
    archive += directory;
    const std::size_t moved = archive.size();
    archive += directoryAfter_;
    for (const std::size_t field : offsetFields_) {
        char* at = archive.data() + moved + field;
        std::uint32_t offset = 0;
        for (int k = 3; k >= 0; --k) offset = (offset << 8) | static_cast<unsigned char>(at[k]);
        offset = fits32(static_cast<std::size_t>(offset) + afterStart);
        for (int k = 0; k < 4; ++k) at[k] = static_cast<char>((offset >> (8 * k)) & 0xFF);
    }
    archive += endRecord(static_cast<std::uint16_t>(count_ + 1), archive.size() - directoryStart,
                         directoryStart)
                   .bytes();
    return archive;
}

}  // namespace orv::word
