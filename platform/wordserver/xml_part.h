#pragma once
// Reading a package's XML parts as the format allows them to be written, into the one
// spelling the server works on: UTF-8, and the usual prefixes ("w:", "r:", "mc:", ...)
// for the namespaces it knows, whatever prefix or default namespace a producer chose.
// The size and nesting bounds count elements of the text once decoded.

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv::word {

// A part that cannot be read as XML; the text says why, after the part's name ("nests
// elements too deep ...").
class XmlPartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How much of an XML part the server takes on.
struct XmlBounds {
    std::size_t elements;
    std::size_t nesting;
};

// The part's text as UTF-8: UTF-8 as it is, UTF-16 (either byte order, marked by its
// byte-order mark or its declaration) converted and its declaration made to say UTF-8.
// Throws XmlPartError for any other encoding and for UTF-16 that is not well formed.
std::string utf8Text(std::string_view bytes);

// Counts the elements of XML text and their deepest nesting without building a tree.
struct XmlShape {
    std::size_t elements = 0;
    std::size_t nesting = 0;
};
XmlShape shapeOf(std::string_view xml);

// Reads a part: decoded (utf8Text), refused when beyond `bounds` (XmlPartError), parsed
// and given the usual prefixes. The result says whether it parsed; `document` is then
// in the server's spelling.
pugi::xml_parse_result readXmlPart(pugi::xml_document& document, std::string_view bytes,
                                   const XmlBounds& bounds);

// Renames elements and attributes of the namespaces the server knows to their usual
// prefixes, and declares those on the root; a prefix of a namespace the server does not
// know keeps its name unless it is one of the usual ones (then it gets one of its own).
// Returns whether anything changed.
bool useUsualPrefixes(pugi::xml_document& document);

}  // namespace orv::word
