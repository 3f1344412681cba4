#pragma once
// The parts of a new blank document (Documents.Add without a template), in the order
// of its archive: the XML files of platform/wordserver/blank/, embedded at build time
// by tools/embed.cmake.

#include <span>
#include <string_view>

namespace orv::word {

struct BlankPart {
    std::string_view name;
    std::string_view text;  // UTF-8 XML with its declaration
};

std::span<const BlankPart> blankParts();

}  // namespace orv::word
