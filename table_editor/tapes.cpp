// The assignment table store, common to the table editor and the generator; each
// program adds its file name (tapes_editor.cpp, tapes_generator.cpp).

#include "tapes.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "common/file_api.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "platform/runtime/paths.h"
#include "tapes_table.h"

namespace orv::tapes {

std::array<variant_, 30> Table{};

namespace {

constexpr std::size_t kRecordSize = sizeof(variant_);

// Whether SaveTable may write the table back. It may after a complete load, and after
// a load that found no file or a short one, which the save then creates or completes.
// It may not after any other failure (a device error in the middle of the file, a file
// that exists but could not be opened): the table would hold empty records where the
// file still has data. The file itself decides, as error codes from the system can
// coincide with the run time's codes.
bool writeBack = true;

// The table file as a complete load found it. Empty when the load did not complete.
std::optional<FileStamp> loadedStamp;

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    std::optional<FileStamp> stamp = FileApi::current().stamp(path);
    if (stamp && stamp->kind == FileStamp::Kind::Missing)
        stamp.reset();
    return stamp;
}

// Whether the file still holds what the load read: its stamp vouches for it, or (on a
// file system whose clock may not have ticked since) it holds the same records.
bool unchangedSinceLoad(const std::filesystem::path& path) {
    const std::optional<FileStamp> now = stampOf(path);
    if (!now || *now != *loadedStamp)
        return false;
    if (loadedStamp->vouchesFor(*now))
        return true;
    std::string bytes;
    return FileApi::current().readWhole(path, bytes) == 0 && bytes.size() >= sizeof Table &&
           std::memcmp(bytes.data(), Table.data(), sizeof Table) == 0;
}

bool fileMissing(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found;
}

// The read of `records` records ran into the end of a file that short.
bool endOfShortFile(const IoError& error, const std::filesystem::path& path, std::size_t records) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return error.code() == ioerr::ReadBeyondEnd && !ec && size < records * kRecordSize;
}

}  // namespace

variant_ GetVariant(std::uint8_t k) {
    return Table[k - 1];
}

std::string GetObjekt(int k) {
    return GetVariant(static_cast<std::uint8_t>(k)).objekt.str();
}

std::string GetRegulator(int k) {
    return GetVariant(static_cast<std::uint8_t>(k)).regulator.str();
}

std::string GetVelichiny(int k) {
    return GetVariant(static_cast<std::uint8_t>(k)).velichiny.str();
}

void LoadTable() {
    writeBack = true;
    loadedStamp.reset();
    const auto path = runtime::hostPath(TableFileName);
    RecordFile file = [&] {
        try {
            return RecordFile::openExisting(path, kRecordSize);
        } catch (const IoError&) {
            writeBack = fileMissing(path);
            throw;
        }
    }();
    for (std::size_t k = 0; k < Table.size(); ++k) {
        try {
            file.seek(k);
            file.read(&Table[k]);
        } catch (const IoError& e) {
            writeBack = endOfShortFile(e, path, k + 1);
            throw;
        }
    }
    file.close();
    loadedStamp = stampOf(path);
}

void SaveTable() {
    if (!writeBack)
        return;
    // After a complete load, a program that keeps a changed file writes only over the
    // file it read; after a failed one it still creates or completes the file.
    if (KeepsFileChangedSinceLoad && loadedStamp &&
        !unchangedSinceLoad(runtime::hostPath(TableFileName))) {
        return;
    }
    // Written beside the table file and renamed over it once complete, so a save that
    // fails half-way leaves the earlier file as it was.
    RecordFile file = RecordFile::createReplacing(runtime::hostPath(TableFileName), kRecordSize);
    for (std::size_t k = 0; k < Table.size(); ++k) {
        file.seek(k);
        file.write(&Table[k]);
    }
    file.close();
}

}  // namespace orv::tapes
