#pragma once
// Zip archives read from memory, as the server opens its templates: the directory at the
// end of the file, then each entry's bytes where its local header says they begin.
// Entries stored or deflated can be unpacked; zip64 archives and entries are read.
//
// Every number the file holds is a claim: offsets and lengths are checked against the
// file before anything is read, and unpacking stops at the size the directory states, so
// a damaged or hostile archive costs no more than the caller allows.
//
// Layout, numbers little-endian (zip_writer.h has the records it writes):
//   end record          "PK\5\6", this disk, the directory's disk, entries here, entries,
//                       directory size, directory offset, comment length, comment
//   zip64 locator       "PK\6\7", disk, offset of the zip64 end record, disks (20 bytes,
//                       right before the end record)
//   zip64 end record    "PK\6\6", record size (64-bit), made by, needed, this disk, the
//                       directory's disk, entries here, entries, directory size, directory
//                       offset (the last four 64-bit)
//   zip64 extra (0x0001) in a directory entry: size, packed size, local header offset,
//                       each there only when its 32-bit field is 0xFFFFFFFF

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/ascii.h"
#include "zip_writer.h"

namespace orv::word {

// An archive or entry that cannot be read; the text says why ("its checksum does not
// match").
class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An entry as the archive's directory describes it.
struct ZipItem {
    std::string name;  // UTF-8; names not marked so are read as code page 437
    std::uint16_t flags = 0;
    std::uint16_t method = 0;  // 0 stored, 8 deflated, others unknown here
    DosTime modified;          // the directory's fields as they are
    std::uint32_t crc = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeader = 0;  // offset in the file

    bool encrypted() const { return (flags & 1) != 0; }
};

// Entry names compare ignoring ASCII case (sameNameNoCase), as readers look parts up.

class ZipReader {
public:
    // Reads the directory of the archive `file` holds; the reader reads `file` until it
    // goes. Throws ZipError ("Not a zip archive" when there is no end record).
    explicit ZipReader(std::string_view file);

    // The entries in directory order.
    const std::vector<ZipItem>& items() const { return items_; }
    // The index of the first entry named `name`, ignoring ASCII case; npos when none.
    std::size_t find(std::string_view name) const;

    // The entry's bytes as the archive holds them.
    std::string packed(const ZipItem& item) const;
    // The entry's content, checked against its size and checksum; an entry larger than
    // `limit` is refused before anything is allocated.
    std::string unpacked(const ZipItem& item, std::uint64_t limit) const;
    // Unpacks the entry without keeping it, to check its size and checksum; throws
    // ZipError as unpacked does. False, with nothing checked, when more than `most`
    // bytes come out of it.
    bool verify(const ZipItem& item, std::uint64_t most) const;

private:
    void checkPlain(const ZipItem& item) const;
    std::string_view dataOf(const ZipItem& item) const;

    std::string_view file_;
    std::vector<ZipItem> items_;
};

}  // namespace orv::word
