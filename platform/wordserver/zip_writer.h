#pragma once
// Zip archives written whole into memory, as the server saves its packages. Each entry
// comes ready: its bytes as the archive holds them (stored, or deflated by whoever made
// them), so a save copies bytes and computes at most one checksum. No zip64, extra
// fields or comments: packages stay far below 4 GiB.
//
// Layout, numbers little-endian: per entry a local header
//   "PK\3\4", version needed (10 stored, 20 deflated), flags (bit 11: UTF-8 name),
//   method, DOS time, DOS date, CRC-32, packed size, size, name length, 0, name
// and its bytes; then per entry a directory record
//   "PK\1\2", made by 20 (MS-DOS), version needed, flags, method, time, date, CRC-32,
//   packed size, size, name length, 0, 0, 0 (disk), 0, 0 (attributes), offset of its
//   local header, name
// and the end record "PK\5\6", 0, 0, entry count twice, directory size and offset, 0.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace orv::word {

// A moment as zip headers hold it, in local time; 1980-01-01 for earlier ones.
struct DosTime {
    std::uint16_t time = 0;
    std::uint16_t date = (1 << 5) | 1;
};
DosTime dosTime(std::time_t moment);

std::uint32_t crc32Of(std::string_view bytes);

// An entry ready to be written: `packed` holds its bytes as the archive keeps them.
struct ZipEntry {
    std::string name;
    std::uint16_t method = 0;  // 0 stored, 8 deflated
    DosTime modified;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;  // unpacked
    std::string packed;
};

// A stored entry holding `data`.
ZipEntry storedEntry(std::string name, std::string data, DosTime modified);

class ZipWriter {
public:
    // `expectedSize` reserves room for the archive.
    explicit ZipWriter(std::size_t expectedSize);

    void add(const ZipEntry& entry);
    // A stored entry; `crc` is the CRC-32 of `data`.
    void addStored(std::string_view name, std::string_view data, DosTime modified,
                   std::uint32_t crc);

    // The archive's bytes; the writer is done with.
    std::string finish();

private:
    friend class ZipFrame;
    void add(std::string_view name, std::uint16_t method, DosTime modified, std::uint32_t crc,
             std::uint32_t size, std::string_view packed);

    std::string archive_;
    std::string directory_;
    std::uint16_t count_ = 0;
};

// An archive written again and again with one entry's bytes new each time, as a document
// is saved with a new main part and the rest as the template had it: the records of the
// other entries are laid out once, and a write copies them around the new entry. The
// bytes are those ZipWriter writes for the same entries.
class ZipFrame {
public:
    // `entries[changing]` is the entry each write gives anew; its bytes here do not count.
    ZipFrame(const std::vector<ZipEntry>& entries, std::size_t changing);

    // The archive with the changing entry stored, holding `data` (CRC-32 `crc`).
    std::string write(std::string_view data, DosTime modified, std::uint32_t crc) const;

private:
    std::string name_;
    std::string before_;                     // the local records of the entries before it
    std::string after_;                      // and of those after it, laid out from offset 0
    std::string directoryBefore_;            // their directory records
    std::string directoryAfter_;             // with offsets counted from the start of after_
    std::vector<std::size_t> offsetFields_;  // where directoryAfter_ holds those offsets
    std::uint16_t count_ = 0;
};

}  // namespace orv::word
