// The document server's appends and clock on Windows, through the wide-character API:
// names in any script work whatever the ANSI code page.

#include <windows.h>

#include "host_file.h"

namespace orv::word {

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

std::filesystem::path userCacheFolder() {
    const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
    return local != nullptr && local[0] != 0 ? std::filesystem::path(local)
                                             : std::filesystem::path();
}

}  // namespace orv::word
