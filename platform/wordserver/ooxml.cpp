/*
 * Finds, places, compares and measures pieces of a WordprocessingML tree, changing the caller's
 * pugixml nodes in place. New property elements go where the schema wants them: run properties by
 * their rank in a fixed table, a paragraph mark's properties ahead of the few elements that must
 * follow them. Text lengths are counted in UTF-16 units while the strings stay UTF-8, and
 * byteOffset leads from such a count back to a byte. Apart from the sorted name table, built once
 * on first use, no state is kept between calls.
 */
#include "ooxml.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace orv::word::ooxml {
namespace {

// CT_RPr / CT_ParaRPr in schema order; a name not listed sorts last (w:rPrChange).
// clang-format off
constexpr const char* kRunPropertyOrder[] = {
    "w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rStyle", "w:rFonts", "w:b", "w:bCs", "w:i",
    "w:iCs", "w:caps", "w:smallCaps", "w:strike", "w:dstrike", "w:outline", "w:shadow",
    "w:emboss", "w:imprint", "w:noProof", "w:snapToGrid", "w:vanish", "w:webHidden", "w:color",
    "w:spacing", "w:w", "w:kern", "w:position", "w:sz", "w:szCs", "w:highlight", "w:u",
    "w:effect", "w:bdr", "w:shd", "w:fitText", "w:vertAlign", "w:rtl", "w:cs", "w:em", "w:lang",
    "w:eastAsianLayout", "w:specVanish", "w:oMath"};
// clang-format on

std::size_t rank(const char* name) {
    // The names sorted, with their places, for a binary search.
    using Entry = std::pair<std::string_view, std::size_t>;
    static const auto sorted = [] {
        std::array<Entry, std::size(kRunPropertyOrder)> entries;
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {kRunPropertyOrder[i], i};
        std::sort(entries.begin(), entries.end());
        return entries;
    }();
    const std::string_view wanted = name;
    const auto found =
        std::lower_bound(sorted.begin(), sorted.end(), wanted,
                         [](const Entry& e, std::string_view n) { return e.first < n; });
    // Places count from 0: w:color is 22, w:sz 27, w:u 30. A name not in the table gets 43, past
    // them all.
    return found != sorted.end() && found->first == wanted ? found->second : sorted.size();
}

}  // namespace

bool isProperty(const char* name) {
    // Below the body every properties element is named "...Pr" (w:pPr, w:rPr, w:tcPr,
    // w:sdtPr, w:sectPr, ...) or "...PrEx"; three more hold no text either.
    const std::string_view n = name;
    return n.ends_with("Pr") || n.ends_with("PrEx") || n == "w:tblGrid" || n == "mc:Fallback" ||
           n == "w:fldData";
}

bool hasContentBefore(pugi::xml_node parent, pugi::xml_node before) {
    for (pugi::xml_node child = parent.first_child(); child && child != before;
         child = child.next_sibling()) {
        if (child.type() == pugi::node_element && !isProperty(child))
            return true;
    }
    return false;
}

// Inserts before the first child of higher rank, which needs the children already in order: w:sz
// (27) added to w:b and w:u goes before w:u (30). An existing child is returned as it is, with its
// attributes.
pugi::xml_node runProperty(pugi::xml_node rPr, const char* name) {
    if (pugi::xml_node existing = rPr.child(name))
        return existing;
    const std::size_t wanted = rank(name);
    for (pugi::xml_node child = rPr.first_child(); child; child = child.next_sibling()) {
        if (rank(child.name()) > wanted)
            return rPr.insert_child_before(name, child);
    }
    return rPr.append_child(name);
}

pugi::xml_node markProperties(pugi::xml_node paragraph) {
    pugi::xml_node pPr = paragraph.child("w:pPr");
    // The schema wants w:pPr ahead of the paragraph's runs.
    if (!pPr)
        pPr = paragraph.prepend_child("w:pPr");
    if (pugi::xml_node rPr = pPr.child("w:rPr"))
        return rPr;
    // w:rPr comes after the other paragraph properties, before w:sectPr and w:pPrChange.
    for (pugi::xml_node child = pPr.first_child(); child; child = child.next_sibling()) {
        if (is(child, "w:sectPr") || is(child, "w:pPrChange")) {
            return pPr.insert_child_before("w:rPr", child);
        }
    }
    return pPr.append_child("w:rPr");
}

void setText(pugi::xml_node t, std::string_view utf8) {
    pugi::xml_attribute space = t.attribute("xml:space");
    if (!space)
        space = t.append_attribute("xml:space");
    space.set_value("preserve");
    pugi::xml_node data = t.first_child();
    // A first child that is text is reused; otherwise everything inside goes and one text node
    // takes its place.
    if (!data || data.type() != pugi::node_pcdata) {
        t.remove_children();
        data = t.append_child(pugi::node_pcdata);
    }
    data.set_value(utf8.data(), utf8.size());
}

std::size_t utf16Length(std::string_view utf8) {
    // One unit per byte but continuation bytes (10xxxxxx), one more per lead byte of four
    // (11110xxx); counted eight bytes at a time, as texts are walked over and over.
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    // The number of bytes marked by their high bit: the marks summed into the top byte.
    const auto count = [](std::uint64_t marks) {
        // A marked byte becomes 1, and the multiplication adds all eight into the top byte; the
        // sum is at most 8, so it cannot overflow.
        return static_cast<std::size_t>(((marks >> 7) * kOnes) >> 56);
    };
    std::size_t units = utf8.size();
    std::size_t i = 0;
    for (; i + 8 <= utf8.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, utf8.data() + i, 8);
        // Shifting left by 1 to 3 brings a byte's bits 6 to 4 under its own bit 7, where kHigh
        // reads them; bits crossing from the neighbouring byte land lower and are masked out. F0
        // 9F 98 80 is 4 bytes, less 3 continuation bytes, plus 1 for the lead: 2 units.
        units = units - count(x & ~(x << 1) & kHigh) +
                count(x & (x << 1) & (x << 2) & (x << 3) & kHigh);
    }
    for (; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        units = units - ((byte & 0xC0) == 0x80) + (byte >= 0xF0);
    }
    return units;
}

std::size_t utf16Length(const char* utf8) {
    return utf16Length(std::string_view(utf8));
}

// In valid UTF-8 it does not stop inside a character: a count that ends between the halves of a
// surrogate pair takes the whole four bytes, and one past the end gives the text's size. In "aЯ",
// 2 units lead to byte 3.
std::size_t byteOffset(std::string_view utf8, std::size_t units) {
    std::size_t i = 0;
    while (i < utf8.size() && units > 0) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t width = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        units -= std::min<std::size_t>(units, lead >= 0xF0 ? 2 : 1);
        i = std::min(utf8.size(), i + width);
    }
    return i;
}

// Attributes and children are compared in order, so the same attributes written in another order
// count as a difference. Two null nodes are equal, a null and a real one are not.
bool sameElement(pugi::xml_node a, pugi::xml_node b) {
    if (!a || !b)
        return !a && !b;
    if (a.type() != b.type() || std::strcmp(a.name(), b.name()) != 0 ||
        std::strcmp(a.value(), b.value()) != 0) {
        return false;
    }
    pugi::xml_attribute x = a.first_attribute();
    pugi::xml_attribute y = b.first_attribute();
    for (; x && y; x = x.next_attribute(), y = y.next_attribute()) {
        if (std::strcmp(x.name(), y.name()) != 0 || std::strcmp(x.value(), y.value()) != 0) {
            return false;
        }
    }
    if (x || y)
        return false;
    pugi::xml_node c = a.first_child();
    pugi::xml_node d = b.first_child();
    for (; c && d; c = c.next_sibling(), d = d.next_sibling()) {
        if (!sameElement(c, d))
            return false;
    }
    return !c && !d;
}

}  // namespace orv::word::ooxml
