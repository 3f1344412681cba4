// What both backends share: the program folder a test sets, folder creation and the
// file test on mapped paths, and the class names of errors (both systems build with GCC,
// whose names demangle alike).

#include "paths.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <typeinfo>

#include "common/cp1251.h"

namespace orv::runtime {
namespace {

const std::string* folderOverride = nullptr;

}  // namespace

std::string programFolder() {
    return folderOverride != nullptr ? *folderOverride : programFileFolder();
}

ProgramFolderOverride::ProgramFolderOverride(const std::filesystem::path& folder)
    : previous_(folderOverride) {
    const std::u8string utf8 = (folder / "").u8string();
    folder_ = cp1251::fromUtf8(std::string(utf8.begin(), utf8.end()));
    folderOverride = &folder_;
}

ProgramFolderOverride::~ProgramFolderOverride() {
    folderOverride = previous_;
}

std::filesystem::path machinePath(const std::filesystem::path& machine, std::string_view dosPath) {
    std::string path = cp1251::toUtf8(dosPath);
    std::string prefix;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
        std::string root = machine.string();
        if (root.empty() || (root.back() != '/' && root.back() != '\\'))
            root += '/';
        prefix = root + "drive_" + letter;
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
    // Built as UTF-8 (what string() gives on both systems), read back as UTF-8.
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(mapped.data()), mapped.size()));
}

std::string windowsFileName(std::string_view name) {
    std::string fit(name);
    // Windows strips trailing dots and blanks, so "251." would name the folder "251".
    for (auto c = fit.rbegin(); c != fit.rend() && (*c == '.' || *c == ' '); ++c) *c = '_';
    // A device name stands for the device whatever its extension, and blanks before the
    // extension do not count: "con.doc", "NUL .txt".
    std::string_view device = std::string_view(fit).substr(0, fit.find('.'));
    while (!device.empty() && device.back() == ' ') device.remove_suffix(1);
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    std::string stem(device);
    std::transform(stem.begin(), stem.end(), stem.begin(), upper);
    static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    const bool numbered = stem.size() == 4 &&
                          (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
                          stem[3] <= '9';
    if (numbered || std::find(kDevices.begin(), kDevices.end(), stem) != kDevices.end())
        fit.insert(device.size(), 1, '_');
    return fit;
}

std::string outputRoot() {
    static const std::string kRoot = cp1251::fromUtf8("c:\\Орвенда5-2006");
    return kRoot;
}

bool forceDirectories(std::string_view dosPath) {
    std::error_code ec;
    const auto path = hostPath(dosPath);
    // Usually made by an earlier call: one look tells.
    if (std::filesystem::is_directory(path, ec))
        return true;
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec);
}

bool fileExists(std::string_view dosPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(hostPath(dosPath), ec);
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
