/*
 * Holds the FileApi calls that need no system-specific code, and the pointer to the backend that
 * current() hands out. An Override swaps that pointer and later puts back the one it found, so
 * nested guards must end in reverse order.
 */
#include "file_api.h"

#include <cerrno>
#include <chrono>

namespace orv {
namespace {

FileApi defaultApi;
FileApi* currentApi = &defaultApi;

}  // namespace

long long FileApi::freeSpace(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    return ec ? -1 : static_cast<long long>(space.available);
}

FileApi& FileApi::current() {
    return *currentApi;
}

FileApi::Override::Override(FileApi& api) : previous_(currentApi) {
    currentApi = &api;
}

FileApi::Override::~Override() {
    currentApi = previous_;
}

bool FileStamp::settledNow(std::int64_t modified) {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // A change 1.5 s ago gives 1,500,000,000, below kSettling, so it is unsettled; so is a time in
    // the future.
    return now - modified >= kSettling;
}

// The calls every system's C library makes alike.

std::size_t FileApi::read(void* buffer, std::size_t size, std::FILE* file) {
    return std::fread(buffer, 1, size, file);
}

std::size_t FileApi::write(const void* buffer, std::size_t size, std::FILE* file) {
    return std::fwrite(buffer, 1, size, file);
}

int FileApi::seek(std::FILE* file, long offset) {
    return std::fseek(file, offset, SEEK_SET);
}

int FileApi::flush(std::FILE* file) {
    return std::fflush(file);
}

int FileApi::close(std::FILE* file) {
    return std::fclose(file);
}

int FileApi::readWhole(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    std::FILE* file = open(path, "rb");
    if (file == nullptr)
        return -1;
    // A short read is the end of the file unless the stream says it failed.
    char buffer[65536];
    int error = 0;
    for (;;) {
        // Cleared so that an older error is not taken for this read's.
        errno = 0;
        const std::size_t got = read(buffer, sizeof buffer, file);
        bytes.append(buffer, got);
        // A file of 100,000 bytes takes reads of 65,536 and 34,464; one of exactly 65,536 needs a
        // second read that returns 0.
        if (got == sizeof buffer)
            continue;
        if (std::ferror(file))
            error = errno != 0 ? errno : EIO;
        break;
    }
    // The file is closed even after a failed read, whose error then wins.
    if (close(file) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    // Set last, because closing may have changed errno.
    errno = error;
    return error == 0 ? 0 : -1;
}

}  // namespace orv
