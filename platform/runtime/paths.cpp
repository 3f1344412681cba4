// What both backends share: folder creation and the file test on mapped paths.

#include "paths.h"

#include <system_error>

namespace orv::runtime {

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
