// The document server's appends and clock on POSIX.

#include <fcntl.h>
#include <unistd.h>

#include "host_file.h"

namespace orv::word {

bool appendToFile(const std::filesystem::path& file, std::string_view bytes) {
    // One write on an O_APPEND descriptor.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
    return true;
}

bool localTime(std::time_t moment, std::tm& local) {
    // localtime_r gives null when the year does not fit into std::tm, so a far-off moment ends as
    // false.
    return ::localtime_r(&moment, &local) != nullptr;
}

std::filesystem::path userCacheFolder() {
    // A relative or empty value counts as unset, so the folder cannot depend on the current
    // directory: XDG_CACHE_HOME=cache with HOME=/home/u gives /home/u/.cache.
    const auto absolute = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] == '/' ? value : nullptr;
    };
    if (const char* cache = absolute("XDG_CACHE_HOME"))
        return cache;
    if (const char* home = absolute("HOME"))
        return std::filesystem::path(home) / ".cache";
    return {};
}

}  // namespace orv::word
