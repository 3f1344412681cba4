#pragma once
// What the document server asks of the file system and the clock beyond whole-file
// writes. Stamps and reads go through FileApi; appending and the local time have one
// backend per system (host_file_posix.cpp, host_file_win32.cpp). Paths are this
// system's own; on Windows every call goes through the wide-character API.

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "common/file_api.h"

namespace orv::word {

// What `file` is now; Missing also when the system cannot tell.
inline FileStamp stampOf(const std::filesystem::path& file) {
    return FileApi::current().stamp(file).value_or(FileStamp{});
}

// The whole content; throws std::system_error with the system's error code.
inline std::string readWholeFile(const std::filesystem::path& file) {
    std::string bytes;
    if (FileApi::current().readWhole(file, bytes) != 0)
        throw std::system_error(errno, std::generic_category());
    return bytes;
}

// Appends `bytes` in one write, so lines of concurrent writers stay whole. False when the
// file cannot be opened.
bool appendToFile(const std::filesystem::path& file, std::string_view bytes);

// The user's own folder for what the server keeps between runs and can make again
// (converted templates): $XDG_CACHE_HOME, else ~/.cache, on POSIX; %LOCALAPPDATA% on
// Windows. Empty when the environment names none.
std::filesystem::path userCacheFolder();

// The local time of `moment`; false when it has none.
bool localTime(std::time_t moment, std::tm& local);

}  // namespace orv::word
