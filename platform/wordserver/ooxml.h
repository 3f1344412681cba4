#pragma once
// Small helpers over the WordprocessingML tree (pugixml): element names, the fixed
// order of run properties, text nodes and UTF-16 counting. Elements carry the usual
// "w:" prefix, as every producer of .docx packages writes them.

#include <pugixml.hpp>

#include <cstddef>
#include <string_view>

namespace orv::word::ooxml {

inline bool is(pugi::xml_node node, const char* name) {
    return std::string_view(node.name()) == name;
}

// Property children (w:pPr, w:rPr, w:sdtPr, w:tcPr, ...): they hold no text and stay
// with their element when its content is split or moved.
bool isProperty(const char* name);
inline bool isProperty(pugi::xml_node node) {
    return isProperty(node.name());
}

// The element children other than properties: text, runs, markers, containers.
bool hasContentBefore(pugi::xml_node parent, pugi::xml_node before);

// The child `name` of a run-properties element (w:rPr, or w:pPr/w:rPr), made in its
// schema place when missing: the schema fixes the order of these children.
pugi::xml_node runProperty(pugi::xml_node rPr, const char* name);

// The w:rPr of a paragraph's mark, made in its place when missing.
pugi::xml_node markProperties(pugi::xml_node paragraph);

// Sets the text of a w:t, keeping spaces at its ends (xml:space="preserve").
void setText(pugi::xml_node t, std::string_view utf8);

// Length of UTF-8 text in UTF-16 units, the word processor's character positions.
std::size_t utf16Length(std::string_view utf8);
std::size_t utf16Length(const char* utf8);  // up to the terminating zero
// Byte offset in UTF-8 text after `units` UTF-16 units.
std::size_t byteOffset(std::string_view utf8, std::size_t units);

// Deep equality of two elements: names, attributes and children.
bool sameElement(pugi::xml_node a, pugi::xml_node b);

}  // namespace orv::word::ooxml
