// The document server's file system and clock on POSIX.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "host_file.h"

namespace orv::word {

// Any failure of stat, not just an absent file, comes back as Missing with zero size and time.
// Symbolic links are followed, so a link to a folder counts as a Folder.
FileStamp stampOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return {};
    FileStamp stamp;
    stamp.kind = S_ISDIR(status.st_mode)   ? FileStamp::Kind::Folder
                 : S_ISREG(status.st_mode) ? FileStamp::Kind::Regular
                                           : FileStamp::Kind::Other;
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    // Seconds and nanoseconds joined in one number, so two writes within the same second can still
    // differ: 5 s and 7 ns give 5000000007.
    stamp.modified =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return stamp;
}

std::string readWholeFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category());
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Kept before close, which may set errno itself.
            const int error = errno;
            ::close(fd);
            throw std::system_error(error, std::generic_category());
        }
        // The loop ends on a read of zero bytes, not on a size asked beforehand, so a file that
        // grows meanwhile is read on to its end.
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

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
    return ::localtime_r(&moment, &local) != nullptr;
}

}  // namespace orv::word
