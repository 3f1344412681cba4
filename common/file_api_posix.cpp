// FileApi on POSIX: the C library, plus the system calls it lacks (exclusive creation,
// fsync, swapping two names, asking after a process).

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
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

int FileApi::sync(std::FILE* file) {
    if (std::fflush(file) != 0)
        return -1;
    return ::fsync(::fileno(file));
}

int FileApi::close(std::FILE* file) {
    return std::fclose(file);
}

int FileApi::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileApi::exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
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
