#pragma once
// The batch speaks UTF-8 on its streams: paths as this system names them, and the
// core's Windows-1251 texts converted at this edge.

#include <filesystem>
#include <string>

#include "common/cp1251.h"

namespace orv::batch {

inline std::string shown(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::string utf8(const std::string& windows1251) {
    return cp1251::toUtf8(windows1251);
}

}  // namespace orv::batch
