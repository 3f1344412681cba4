#include <windows.h>

#include <system_error>
#include <typeinfo>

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
    return path.substr(0, path.find_last_of('\\') + 1);
}

std::filesystem::path machineFolder() {
    return "C:\\";
}

std::filesystem::path hostPath(std::string_view dosPath) {
    const std::u16string wide = cp1251::toUtf16(dosPath);
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}

std::string fileNameForPlatform(std::string_view name) {
    return windowsFileName(name);
}

std::string exceptionClassName(const std::exception& error) {
    std::string full = typeid(error).name();  // "class orv::IoError"
    const std::size_t colon = full.rfind("::");
    if (colon != std::string::npos)
        return full.substr(colon + 2);
    const std::size_t space = full.rfind(' ');
    return space == std::string::npos ? full : full.substr(space + 1);
}

}  // namespace orv::runtime
