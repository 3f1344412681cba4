#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "common/cp1251.h"
#include "paths.h"

namespace orv::runtime {

std::string programPath() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : cp1251::fromUtf8(exe.string());
}

std::string programFolder() {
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
    return machinePath(machineFolder(), dosPath);
}

}  // namespace orv::runtime
