#include "assets.h"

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
    return ui::DecodePicture(embedded(name));
}

}  // namespace orv::assets
