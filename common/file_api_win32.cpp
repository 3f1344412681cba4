// FileApi on Windows: every path goes through the wide-character API, so names in any
// script open whatever the ANSI code page. Files open shared for reading, writing and
// deletion, so no reader stands in the way of a replacement, which takes the old file's
// place in one move.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "file_api.h"
#include "file_api_win32.h"

namespace orv {
namespace {

struct Opening {
    DWORD access = 0;
    DWORD disposition = 0;
    int flags = 0;  // for the run time's descriptor
};

// A file opened as the run time opens it, but sharing deletion as well: a program that
// moves its new file over this one holds it with delete access for a moment, which a
// reader not sharing deletion would fail on. A file made here that cannot become a
// stream is removed again when `removeOnFailure`.
std::FILE* openShared(const std::filesystem::path& path, const Opening& opening, const char* mode,
                      bool removeOnFailure) {
    const HANDLE handle = ::CreateFileW(
        path.c_str(), opening.access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, opening.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST
                                                                            : errnoFromWin32(error);
        return nullptr;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), opening.flags);
    if (fd < 0) {
        ::CloseHandle(handle);
        if (removeOnFailure)
            ::DeleteFileW(path.c_str());
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* file = ::_fdopen(fd, mode);
    if (file == nullptr) {
        ::_close(fd);
        if (removeOnFailure)
            ::DeleteFileW(path.c_str());
    }
    return file;
}

// Nanoseconds since 1970 of a file time (100 ns ticks since 1601).
std::int64_t unixNanoseconds(const FILETIME& time) {
    constexpr std::int64_t kTicksTo1970 = 116444736000000000;
    const auto ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return (ticks - kTicksTo1970) * 100;
}

FileStamp::Kind kindOf(DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileStamp::Kind::Folder;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0)
        return FileStamp::Kind::Other;
    return FileStamp::Kind::Regular;
}

// Whether the folder's access list lets this user add a file to it, asked of the
// system's access check (opening the folder for that access is granted whatever the
// list says under Wine, whose lists stand for the POSIX rights).
bool folderTakesNewFiles(const std::filesystem::path& folder) {
    constexpr SECURITY_INFORMATION kWhat =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    ::GetFileSecurityW(folder.c_str(), kWhat, nullptr, 0, &size);
    std::vector<unsigned char> descriptor(size);
    if (size == 0 || !::GetFileSecurityW(folder.c_str(), kWhat, descriptor.data(), size, &size))
        return true;  // nothing to tell by: the save itself will say
    HANDLE process = nullptr;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &process))
        return true;
    const bool duplicated = ::DuplicateToken(process, SecurityImpersonation, &token) != 0;
    ::CloseHandle(process);
    if (!duplicated)
        return true;
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                            FILE_ALL_ACCESS};
    PRIVILEGE_SET privileges{};
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = TRUE;
    const BOOL checked = ::AccessCheck(descriptor.data(), token, FILE_ADD_FILE, &mapping,
                                       &privileges, &privilegesSize, &granted, &allowed);
    ::CloseHandle(token);
    if (checked && !allowed)
        errno = EACCES;
    return !checked || allowed;
}

}  // namespace

int errnoFromWin32(unsigned long error) {
    switch (error) {
        // A folder of the path missing, or a file in a folder's place: the path is not
        // found (I/O error 3), not the file.
        case ERROR_PATH_NOT_FOUND:
            return ENOTDIR;
        case ERROR_FILE_NOT_FOUND:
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
        case ERROR_INVALID_NAME:  // a name Windows does not allow ("?", "*", ...)
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        default:
            return EIO;
    }
}

std::FILE* FileApi::open(const std::filesystem::path& path, const char* mode) {
    const std::string_view how(mode);
    const bool update = how.find('+') != std::string_view::npos;
    Opening opening;
    switch (how.empty() ? '\0' : how.front()) {
        case 'r':
            opening = {GENERIC_READ | (update ? GENERIC_WRITE : 0u), OPEN_EXISTING,
                       update ? _O_RDWR : _O_RDONLY};
            break;
        case 'w':
            opening = {GENERIC_WRITE | (update ? GENERIC_READ : 0u), CREATE_ALWAYS,
                       update ? _O_RDWR : _O_WRONLY};
            break;
        case 'a':
            opening = {GENERIC_WRITE | (update ? GENERIC_READ : 0u), OPEN_ALWAYS,
                       _O_APPEND | (update ? _O_RDWR : _O_WRONLY)};
            break;
        default:
            errno = EINVAL;
            return nullptr;
    }
    opening.flags |= how.find('b') != std::string_view::npos ? _O_BINARY : _O_TEXT;
    return openShared(path, opening, mode, false);
}
std::FILE* FileApi::createNew(const std::filesystem::path& path) {
    return openShared(path, {GENERIC_READ | GENERIC_WRITE, CREATE_NEW, _O_RDWR | _O_BINARY}, "w+b",
                      true);
}
int FileApi::sync(std::FILE* file) {
    if (std::fflush(file) != 0)
        return -1;
    return ::_commit(::_fileno(file));
}
int FileApi::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Windows will not replace a file that is open anywhere, which another program reading
    // it (the generator loading the table the editor saves) is for a moment: the move is
    // tried again for up to a second before it counts as refused.
    constexpr int kAttempts = 50;
    constexpr DWORD kPauseMs = 20;
    for (int attempt = 1;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0)
            return 0;
        const DWORD error = ::GetLastError();
        const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (!held || attempt == kAttempts) {
            errno = errnoFromWin32(error);
            return -1;
        }
        ::Sleep(kPauseMs);
    }
}
int FileApi::exchange(const std::filesystem::path&, const std::filesystem::path&) {
    // No swap of two names in one step here: the caller renames instead.
    errno = ENOSYS;
    return -1;
}
int FileApi::renameNew(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where anything bears the name.
    if (::MoveFileExW(from.c_str(), to.c_str(), 0) != 0)
        return 0;
    errno = errnoFromWin32(::GetLastError());
    return -1;
}
int FileApi::remove(const std::filesystem::path& path) {
    if (::DeleteFileW(path.c_str()) != 0)
        return 0;
    errno = errnoFromWin32(::GetLastError());
    return -1;
}
bool FileApi::writable(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return folderTakesNewFiles(path);
    // Opening an existing file for writing changes nothing and asks for write access
    // (refused for a read-only file, or one another program holds without write sharing).
    const HANDLE probe = ::CreateFileW(path.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        errno = errnoFromWin32(::GetLastError());
        return errno == ENOENT || errno == ENOTDIR;
    }
    ::CloseHandle(probe);
    return true;
}

std::optional<FileStamp> FileApi::stamp(const std::filesystem::path& path) {
    FileStamp stamp;
    // Asking for attributes only opens what any reader may open, folders too.
    const HANDLE handle = ::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(handle, &info) != 0) {
        stamp.kind = kindOf(info.dwFileAttributes);
        stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        stamp.modified = unixNanoseconds(info.ftLastWriteTime);
        stamp.volume = info.dwVolumeSerialNumber;
        stamp.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    } else {
        // Held without sharing, or on a file system that gives no identity: the
        // attributes alone.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) == 0) {
            const DWORD error = ::GetLastError();
            if (handle != INVALID_HANDLE_VALUE)
                ::CloseHandle(handle);
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                return FileStamp{.settled = true};
            errno = errnoFromWin32(error);
            return std::nullopt;
        }
        stamp.kind = kindOf(data.dwFileAttributes);
        stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        stamp.modified = unixNanoseconds(data.ftLastWriteTime);
    }
    if (handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle);
    stamp.settled = FileStamp::settledNow(stamp.modified);
    return stamp;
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

std::filesystem::path FileApi::environmentPath(const char* name) {
    const std::string narrow(name);
    const std::wstring wide(narrow.begin(), narrow.end());  // names are ASCII
    const wchar_t* value = ::_wgetenv(wide.c_str());
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path FileApi::stateFolder() {
    std::filesystem::path local = environmentPath("LOCALAPPDATA");
    if (!local.is_absolute()) {
        const std::filesystem::path profile = environmentPath("USERPROFILE");
        if (!profile.is_absolute())
            return {};
        local = profile / L"AppData" / L"Local";
    }
    return local / L"Orvenda";
}

}  // namespace orv
