#pragma once
// What the document server asks of the file system and the clock beyond whole-file
// writes, one backend per system (host_file_posix.cpp, host_file_win32.cpp). Paths are
// this system's own; on Windows every call goes through the wide-character API.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace orv::word {

// One look at a file: what it is, and its size and modification time to tell whether it
// changed since the last look.
struct FileStamp {
    enum class Kind { Missing, Folder, Regular, Other };
    Kind kind = Kind::Missing;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // in the system's own units
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::filesystem::path& file);

// The whole content; throws std::system_error with the system's error code.
std::string readWholeFile(const std::filesystem::path& file);

// Appends `bytes` in one write, so lines of concurrent writers stay whole. False when the
// file cannot be opened.
bool appendToFile(const std::filesystem::path& file, std::string_view bytes);

// The local time of `moment`; false when it has none.
bool localTime(std::time_t moment, std::tm& local);

}  // namespace orv::word
