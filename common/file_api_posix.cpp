// FileApi on POSIX: the C library, plus the system calls it lacks (exclusive creation,
// fsync, swapping two names, asking after a process).

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "file_api.h"

namespace orv {

std::FILE* FileApi::open(const std::filesystem::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::FILE* FileApi::createNew(const std::filesystem::path& path) {
    // Made as any new file is: 0666 less the umask. "x" makes it exclusive (O_EXCL), "e"
    // keeps it from programs this one starts (O_CLOEXEC), in the one open call.
    return std::fopen(path.c_str(), "w+bxe");
}

int FileApi::sync(std::FILE* file) {
    if (std::fflush(file) != 0)
        return -1;
    return ::fsync(::fileno(file));
}

int FileApi::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileApi::exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
}

int FileApi::renameNew(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

int FileApi::remove(const std::filesystem::path& path) {
    return ::unlink(path.c_str());
}

bool FileApi::writable(const std::filesystem::path& path) {
    // The check opening for update would make, for this process's own user, without
    // opening the file.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0)
        return true;
    return errno == ENOENT;
}

std::optional<FileStamp> FileApi::stamp(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return FileStamp{.settled = true};
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.kind = S_ISDIR(status.st_mode)   ? FileStamp::Kind::Folder
                 : S_ISREG(status.st_mode) ? FileStamp::Kind::Regular
                                           : FileStamp::Kind::Other;
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.modified =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.volume = static_cast<std::uint64_t>(status.st_dev);
    stamp.file = static_cast<std::uint64_t>(status.st_ino);
    stamp.settled = FileStamp::settledNow(stamp.modified);
    return stamp;
}

long FileApi::processId() {
    return static_cast<long>(::getpid());
}

bool FileApi::processRunning(long id) {
    if (id <= 0)
        return true;  // names no single process: never taken for gone
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

std::filesystem::path FileApi::environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path FileApi::stateFolder() {
    // An unset, empty or relative XDG_STATE_HOME counts as unset, as the base directory
    // rules say.
    const std::filesystem::path state = environmentPath("XDG_STATE_HOME");
    if (state.is_absolute())
        return state / "orvenda";
    const std::filesystem::path home = environmentPath("HOME");
    if (home.is_absolute())
        return home / ".local" / "state" / "orvenda";
    return {};
}

}  // namespace orv
