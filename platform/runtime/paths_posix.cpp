#include <cxxabi.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <typeinfo>

#include "common/cp1251.h"
#include "paths.h"

namespace orv::runtime {

std::string programPath() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : cp1251::fromUtf8(exe.string());
}

std::string programFileFolder() {
    const std::string path = programPath();
    return path.substr(0, path.find_last_of('/') + 1);
}

std::filesystem::path machineFolder() {
    if (const char* dir = std::getenv("ORVENDA_MACHINE_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        data = xdg;
    } else {
        const char* home = std::getenv("HOME");
        data = std::filesystem::path(home != nullptr ? home : "/tmp") / ".local" / "share";
    }
    return data / "orvenda" / "machine";
}

std::filesystem::path hostPath(std::string_view dosPath) {
    std::string path = cp1251::toUtf8(dosPath);
    std::string prefix;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        prefix =
            (machineFolder() /
             ("drive_" +
              std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(path[0]))))))
                .string();
        path.erase(0, 2);
        if (path.empty() || (path[0] != '\\' && path[0] != '/'))
            path.insert(0, "/");
    }
    std::string mapped = prefix;
    for (char c : path) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !mapped.empty() && mapped.back() == '/')
            continue;
        mapped += c;
    }
    return mapped;
}

std::string exceptionClassName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : mangled;
    const std::size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace orv::runtime
