#include "zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace orv::word {
namespace {

void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t fits32(std::size_t value) {
    if (value > 0xFFFFFFFFu)
        throw std::length_error("a package part is too large for a zip archive");
    return static_cast<std::uint32_t>(value);
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

DosTime dosTime(std::time_t moment) {
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr || local.tm_year < 80)
        return DosTime{};
    return DosTime{
        static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2)),
        static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                   local.tm_mday)};
}

std::uint32_t crc32Of(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

ZipEntry storedEntry(std::string name, std::string data, DosTime modified) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.modified = modified;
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

void ZipWriter::addStored(std::string_view name, std::string_view data, DosTime modified) {
    add(name, 0, modified, crc32Of(data), fits32(data.size()), data);
}

void ZipWriter::add(std::string_view name, std::uint16_t method, DosTime modified,
                    std::uint32_t crc, std::uint32_t size, std::string_view packed) {
    if (count_ == 0xFFFF)
        throw std::length_error("too many parts for a zip archive");
    const std::uint32_t offset = fits32(archive_.size());
    const std::uint16_t needed = method == 0 ? 10 : 20;
    const std::uint16_t flags = isAscii(name) ? 0 : 1 << 11;
    if (name.size() > 0xFFFF)
        throw std::length_error("a package part's name is too long for a zip archive");
    const auto nameLength = static_cast<std::uint16_t>(name.size());

    put32(archive_, 0x04034B50);
    put16(archive_, needed);
    put16(archive_, flags);
    put16(archive_, method);
    put16(archive_, modified.time);
    put16(archive_, modified.date);
    put32(archive_, crc);
    put32(archive_, fits32(packed.size()));
    put32(archive_, size);
    put16(archive_, nameLength);
    put16(archive_, 0);
    archive_ += name;
    archive_ += packed;

    put32(directory_, 0x02014B50);
    put16(directory_, 20);
    put16(directory_, needed);
    put16(directory_, flags);
    put16(directory_, method);
    put16(directory_, modified.time);
    put16(directory_, modified.date);
    put32(directory_, crc);
    put32(directory_, fits32(packed.size()));
    put32(directory_, size);
    put16(directory_, nameLength);
    put16(directory_, 0);  // extra
    put16(directory_, 0);  // comment
    put16(directory_, 0);  // disk
    put16(directory_, 0);  // internal attributes
    put32(directory_, 0);  // external attributes
    put32(directory_, offset);
    directory_ += name;
    ++count_;
}

std::string ZipWriter::finish() {
    const std::uint32_t offset = fits32(archive_.size());
    archive_ += directory_;
    put32(archive_, 0x06054B50);
    put16(archive_, 0);
    put16(archive_, 0);
    put16(archive_, count_);
    put16(archive_, count_);
    put32(archive_, fits32(directory_.size()));
    put32(archive_, offset);
    put16(archive_, 0);
    return std::move(archive_);
}

}  // namespace orv::word
