// What both backends share: the program folder a test sets, folder creation and the
// file test on mapped paths.

#include "paths.h"

#include <algorithm>
#include <array>
#include <system_error>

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

}  // namespace orv::runtime
