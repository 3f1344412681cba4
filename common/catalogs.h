#pragma once
// The message catalogs compiled into a Windows program (po/CMakeLists.txt, by
// tools/embed.cmake), each by its file name ("ru.mo").

#include <span>
#include <string_view>

namespace orv::catalogs {

struct Catalog {
    std::string_view name;
    std::string_view bytes;  // msgfmt's binary form
};

std::span<const Catalog> embeddedCatalogs();

}  // namespace orv::catalogs
