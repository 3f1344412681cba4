#include "assets.h"

#include <map>
#include <string>

namespace orv::assets {

// The drawn files, compiled in (assets_data.cpp, made by the build).
std::string_view embedded(std::string_view name);
std::vector<std::string_view> embeddedNames();

std::vector<std::string_view> all() {
    return embeddedNames();
}

std::string_view bytes(std::string_view name) {
    return embedded(name);
}

ui::Picture picture(std::string_view name) {
    // Decoded once per run; copies share the pixels.
    static std::map<std::string, ui::Picture, std::less<>> decoded;
    const auto known = decoded.find(name);
    if (known != decoded.end())
        return known->second;
    return decoded.emplace(std::string(name), ui::DecodePicture(embedded(name))).first->second;
}

}  // namespace orv::assets
