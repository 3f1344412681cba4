#pragma once
// The fonts a document's styles give text whose run names none: the run's character
// style, then its paragraph's style (or the default paragraph style), each followed
// through the styles it is based on, then the document defaults, then Times New Roman.

#include <pugixml.hpp>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::word {

class Styles {
public:
    // A package without a styles part.
    Styles() = default;
    explicit Styles(const pugi::xml_document& stylesPart);

    // Writes onto `rFonts` the font attributes that a run with properties `rPr` (may be
    // empty) inside `paragraph` shows.
    void applyFonts(pugi::xml_node rFonts, pugi::xml_node rPr, pugi::xml_node paragraph) const;

private:
    using Fonts = std::vector<std::pair<std::string, std::string>>;
    struct Style {
        std::string basedOn;
        Fonts fonts;
    };
    const Fonts* chainFonts(const std::string& styleId) const;

    std::unordered_map<std::string, Style> styles_;
    std::string defaultParagraphStyle_;
    Fonts defaults_;
};

}  // namespace orv::word
