// FileApi on Windows: every path goes through the wide-character API, so names in any
// script open whatever the ANSI code page. Files open shared for reading and writing,
// as the run time opens them; a replacement takes the old file's place in one move.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "file_api.h"
#include "file_api_win32.h"

namespace orv {
namespace {

std::wstring wideMode(const char* mode) {
    return std::wstring(mode, mode + std::strlen(mode));
}

}  // namespace

int errnoFromWin32(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

std::FILE* FileApi::open(const std::filesystem::path& path, const char* mode) {
    return ::_wfopen(path.c_str(), wideMode(mode).c_str());
}
std::FILE* FileApi::createNew(const std::filesystem::path& path) {
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST
                                                                            : errnoFromWin32(error);
        return nullptr;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        ::DeleteFileW(path.c_str());
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* file = ::_fdopen(fd, "w+b");
    if (file == nullptr) {
        ::_close(fd);
        ::DeleteFileW(path.c_str());
    }
    return file;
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
    return ::_commit(::_fileno(file));
}
int FileApi::close(std::FILE* file) {
    return std::fclose(file);
}
int FileApi::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0)
        return 0;
    errno = errnoFromWin32(::GetLastError());
    return -1;
}
int FileApi::exchange(const std::filesystem::path&, const std::filesystem::path&) {
    // No swap of two names in one step here: the caller renames instead.
    errno = ENOSYS;
    return -1;
}
int FileApi::remove(const std::filesystem::path& path) {
    if (::DeleteFileW(path.c_str()) != 0)
        return 0;
    errno = errnoFromWin32(::GetLastError());
    return -1;
}
bool FileApi::writable(const std::filesystem::path& path) {
    // Opening an existing file for writing changes nothing and asks for write access
    // (refused for a read-only file, or one another program holds without write sharing).
    const HANDLE probe = ::CreateFileW(path.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        errno = errnoFromWin32(::GetLastError());
        return errno == ENOENT;
    }
    ::CloseHandle(probe);
    return true;
}

long FileApi::processId() {
    return static_cast<long>(::GetCurrentProcessId());
}
bool FileApi::processRunning(long id) {
    if (id <= 0)
        return true;  // names no single process: never taken for gone
    const HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr)
        return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) == 0 || code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

}  // namespace orv
