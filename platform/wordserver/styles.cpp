/*
 * Fonts are resolved in two stages: the constructor copies the w:rFonts attributes of the styles
 * part into strings, and applyFonts later searches those copies without going back to the
 * document. Each level of the search gives one whole attribute set or nothing. The first set found
 * is written out, and sets of different levels are not merged.
 */
#include "styles.h"

#include "ooxml.h"

namespace orv::word {
namespace {

std::vector<std::pair<std::string, std::string>> fontsOf(pugi::xml_node rPr) {
    std::vector<std::pair<std::string, std::string>> fonts;
    for (pugi::xml_attribute a : rPr.child("w:rFonts").attributes()) {
        fonts.emplace_back(a.name(), a.value());
    }
    return fonts;
}

}  // namespace

Styles::Styles(const pugi::xml_document& stylesPart) {
    const pugi::xml_node root = stylesPart.child("w:styles");
    defaults_ = fontsOf(root.child("w:docDefaults").child("w:rPrDefault").child("w:rPr"));
    for (pugi::xml_node style : root.children("w:style")) {
        const std::string id = style.attribute("w:styleId").value();
        // A repeated styleId replaces the earlier entry; a missing w:basedOn is stored as an empty
        // string, which ends the walk in chainFonts.
        styles_[id] = Style{style.child("w:basedOn").attribute("w:val").value(),
                            fontsOf(style.child("w:rPr"))};
        const std::string_view isDefault = style.attribute("w:default").value();
        if (std::string_view(style.attribute("w:type").value()) == "paragraph" &&
            (isDefault == "1" || isDefault == "true" || isDefault == "on")) {
            defaultParagraphStyle_ = id;
        }
    }
}

const Styles::Fonts* Styles::chainFonts(const std::string& styleId) const {
    std::string id = styleId;
    // The depth bound stops a cycle of basedOn references.
    for (int depth = 0; depth < 32 && !id.empty(); ++depth) {
        const auto found = styles_.find(id);
        if (found == styles_.end())
            return nullptr;
        // A style that names only w:ascii ends the search here, so a w:hAnsi of its base is not
        // picked up.
        if (!found->second.fonts.empty())
            return &found->second.fonts;
        id = found->second.basedOn;
    }
    return nullptr;
}

void Styles::applyFonts(pugi::xml_node rFonts, pugi::xml_node rPr, pugi::xml_node paragraph) const {
    const Fonts* fonts = chainFonts(rPr.child("w:rStyle").attribute("w:val").value());
    if (fonts == nullptr) {
        // Presence decides here: a w:pStyle with an unknown id leads to the document defaults, not
        // to the default paragraph style.
        const pugi::xml_attribute pStyle =
            paragraph.child("w:pPr").child("w:pStyle").attribute("w:val");
        fonts = chainFonts(pStyle ? std::string(pStyle.value()) : defaultParagraphStyle_);
    }
    if (fonts == nullptr && !defaults_.empty())
        fonts = &defaults_;
    if (fonts == nullptr) {
        for (const char* name : {"w:ascii", "w:hAnsi", "w:cs"}) {
            rFonts.append_attribute(name).set_value("Times New Roman");
        }
        return;
    }
    // append_attribute does not look for an existing name, so `rFonts` must come without these
    // attributes.
    for (const auto& [name, value] : *fonts)
        rFonts.append_attribute(name.c_str()).set_value(value.c_str());
}

}  // namespace orv::word
