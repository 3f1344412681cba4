// The document server's file system and clock on Windows, through the wide-character
// API: names in any script work whatever the ANSI code page.

#include <windows.h>

#include <cstdlib>
#include <system_error>

#include "common/file_api_win32.h"
#include "host_file.h"

namespace orv::word {

// Asks for the attributes without opening the file; any failure, not just an absent file, comes
// back as Missing.
FileStamp stampOf(const std::filesystem::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data) == 0)
        return {};
    FileStamp stamp;
    stamp.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileStamp::Kind::Folder
                 : (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0  ? FileStamp::Kind::Other
                                                                         : FileStamp::Kind::Regular;
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined:
    // high 1 and low 5 make 4294967301.
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // A FILETIME counts 100-nanosecond steps, so the number compares with other looks on this
    // system, not with POSIX stamps.
    stamp.modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
        data.ftLastWriteTime.dwLowDateTime);
    return stamp;
}

std::string readWholeFile(const std::filesystem::path& file) {
    // Sharing all three kinds of access lets other programs go on writing, renaming or deleting
    // the file while it is read.
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // The Windows code becomes an errno value, so callers get the same generic category as on
    // POSIX.
    if (handle == INVALID_HANDLE_VALUE)
        throw std::system_error(errnoFromWin32(::GetLastError()), std::generic_category());
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (::ReadFile(handle, buffer, sizeof buffer, &n, nullptr) == 0) {
            // Taken before CloseHandle, which may replace the last error.
            const DWORD error = ::GetLastError();
            ::CloseHandle(handle);
            throw std::system_error(errnoFromWin32(error), std::generic_category());
        }
        // Success with zero bytes read is how ReadFile reports the end of a file.
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::CloseHandle(handle);
    return bytes;
}

bool appendToFile(const std::filesystem::path& file, std::string_view bytes) {
    // Append-only access makes every write land at the end, as O_APPEND does.
    const HANDLE handle = ::CreateFileW(file.c_str(), FILE_APPEND_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(handle);
    return true;
}

// Microsoft's localtime_s takes the result first and returns zero on success, unlike localtime_r.
bool localTime(std::time_t moment, std::tm& local) {
    return ::localtime_s(&local, &moment) == 0;
}

}  // namespace orv::word
