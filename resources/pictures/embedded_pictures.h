#pragma once
// The drawn pictures as the build compiles them in (tools/embed.cmake), in the order of
// resources/pictures/CMakeLists.txt; assets.h is what the programs read them by.

#include <span>
#include <string_view>

namespace orv::assets {

struct EmbeddedPicture {
    std::string_view name;
    std::string_view bytes;
};

std::span<const EmbeddedPicture> embeddedPictures();

}  // namespace orv::assets
