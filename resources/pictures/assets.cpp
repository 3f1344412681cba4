#include "assets.h"

#include <map>
#include <string>

#include "embedded_pictures.h"

namespace orv::assets {

std::vector<std::string_view> all() {
    std::vector<std::string_view> names;
    for (const EmbeddedPicture& file : embeddedPictures()) names.push_back(file.name);
    return names;
}

std::string_view bytes(std::string_view name) {
    for (const EmbeddedPicture& file : embeddedPictures()) {
        if (file.name == name)
            return file.bytes;
    }
    return {};
}

ui::Picture picture(std::string_view name) {
    // Decoded once per run; copies share the pixels.
    static std::map<std::string, ui::Picture, std::less<>> decoded;
    const auto known = decoded.find(name);
    if (known != decoded.end())
        return known->second;
    return decoded.emplace(std::string(name), ui::DecodePicture(bytes(name))).first->second;
}

}  // namespace orv::assets
