// What both backends share: the program folder a test sets, folder creation and the
// file test on mapped paths.

#include "paths.h"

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
