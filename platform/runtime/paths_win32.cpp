/*
 * Turns the programs' Windows-1251 paths into wide Windows paths and finds the program's own file.
 * hostPath reads ORVENDA_MACHINE_DIR anew on each call, so a changed variable takes effect at
 * once, also for outputFolder, which goes through it.
 */
#include <windows.h>

#include <system_error>

#include "common/cp1251.h"
#include "paths.h"

namespace orv::runtime {

std::string programPath() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return cp1251::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), n));
}

std::string programFileFolder() {
    const std::string path = programPath();
    // For an empty path find_last_of gives npos, and npos + 1 wraps to 0, so the folder is empty
    // too.
    return path.substr(0, path.find_last_of('\\') + 1);
}

// The root of drive c:, or the folder ORVENDA_MACHINE_DIR names (tests).
std::filesystem::path machineFolder() {
    const wchar_t* dir = ::_wgetenv(L"ORVENDA_MACHINE_DIR");
    return dir != nullptr && *dir != L'\0' ? std::filesystem::path(dir)
                                           : std::filesystem::path(L"C:\\");
}

std::filesystem::path environmentPath(const char* name) {
    const wchar_t* value = ::_wgetenv(std::filesystem::path(name).c_str());
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path outputFolder() {
    return hostPath(outputRoot());
}

std::filesystem::path hostPath(std::string_view dosPath) {
    const wchar_t* dir = ::_wgetenv(L"ORVENDA_MACHINE_DIR");
    // A drive without a separator counts as well: machinePath adds the slash, so "c:a.txt" ends in
    // drive_c/a.txt.
    const bool onDriveC =
        dosPath.size() >= 2 && (dosPath[0] == 'c' || dosPath[0] == 'C') && dosPath[1] == ':';
    if (dir != nullptr && *dir != L'\0' && onDriveC)
        return machinePath(dir, dosPath);
    return std::filesystem::path(cp1251::toUtf16(dosPath));
}

std::string fileNameForPlatform(std::string_view name) {
    return windowsFileName(name);
}

std::string fileNameKey(std::string_view dosPath) {
    std::u16string wide = cp1251::toUtf16(dosPath);
    // CharUpperBuffW works in place and keeps the length.
    if (!wide.empty())
        CharUpperBuffW(reinterpret_cast<wchar_t*>(wide.data()), static_cast<DWORD>(wide.size()));
    return cp1251::fromUtf16(wide);
}

}  // namespace orv::runtime
