#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "common/cp1251.h"
#include "paths.h"

namespace orv::runtime {

std::string programPath() {
    // The program file stays where it is while it runs: asked once.
    static const std::string path = [] {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : cp1251::fromUtf8(exe.string());
    }();
    return path;
}

std::string programFileFolder() {
    const std::string path = programPath();
    return path.substr(0, path.find_last_of('/') + 1);
}

namespace {

// The machine folder as text: hostPath builds on it for every file the programs name,
// and a path object would split it into its parts each time.
std::string machineFolderText() {
    if (const char* dir = std::getenv("ORVENDA_MACHINE_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        data = xdg;
    } else {
        const char* home = std::getenv("HOME");
        data = home != nullptr ? home : "/tmp";
        if (!data.empty() && data.back() != '/')
            data += '/';
        data += ".local/share";
    }
    if (data.back() != '/')
        data += '/';
    return data + "orvenda/machine";
}

}  // namespace

std::filesystem::path machineFolder() {
    return machineFolderText();
}

std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path hostPath(std::string_view dosPath) {
    // The programs name the same few files again and again (templates, group folders,
    // documents): each mapping is worked out once for each machine folder.
    thread_local std::string machine;
    thread_local std::unordered_map<std::string, std::filesystem::path> mapped;
    std::string folder = machineFolderText();
    if (folder != machine || mapped.size() >= 256) {
        mapped.clear();
        machine = std::move(folder);
    }
    const auto [entry, added] = mapped.try_emplace(std::string(dosPath));
    if (added)
        entry->second = machinePath(machine, dosPath);
    return entry->second;
}

// POSIX file systems keep every name that reaches here as it is given.
std::string fileNameForPlatform(std::string_view name) {
    return std::string(name);
}

std::string fileNameKey(std::string_view dosPath) {
    return std::string(dosPath);
}

}  // namespace orv::runtime
