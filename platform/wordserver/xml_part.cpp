/*
 * Turns the bytes of an XML part into a pugixml tree whose known namespaces bear fixed prefixes.
 * readXmlPart drives it: utf8Text brings the bytes to UTF-8, shapeOf counts elements in the plain
 * text so that the bounds are checked before a tree exists, pugixml parses, and useUsualPrefixes
 * hands the tree to Renamer. Renamer first checks whether some declaration departs from kUsual,
 * and only then rewrites names in walk(), gathering in declared_ the namespaces that run() must
 * declare on the root afterwards. walk() carries a stack of bindings, so a name is resolved by the
 * declarations in force where it stands.
 */
#include "xml_part.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "common/ascii.h"
#include "common/translation.h"
#include "common/utf8.h"

namespace orv::word {
namespace {

// The namespaces the server reads by name, with the prefixes it reads them by. The
// package's own two are read without a prefix.
struct Usual {
    const char* prefix;
    const char* uri;
};
// The array size must equal the number of rows: with fewer rows the rest would hold null pointers,
// which usualFor compares as strings.
constexpr std::array<Usual, 12> kUsual = {{
    {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
    {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"w14", "http://schemas.microsoft.com/office/word/2010/wordml"},
    {"xml", "http://www.w3.org/XML/1998/namespace"},
    {"", "http://schemas.openxmlformats.org/package/2006/relationships"},
    {"", "http://schemas.openxmlformats.org/package/2006/content-types"},
}};

// Matches the URI exactly, case included. The pointer leads into the constant table, so it stays
// valid; null means a namespace the server does not know.
const Usual* usualFor(std::string_view uri) {
    for (const Usual& u : kUsual) {
        if (uri == u.uri)
            return &u;
    }
    return nullptr;
}

// The empty prefix is ruled out because two rows of the table have it; otherwise an unknown
// default namespace would count as taking a usual prefix.
bool isUsualPrefix(std::string_view prefix) {
    return !prefix.empty() && std::any_of(kUsual.begin(), kUsual.end(),
                                          [&](const Usual& u) { return prefix == u.prefix; });
}

// --- Encodings -------------------------------------------------------------------------

// The encoding an XML declaration at the start of `text` (ASCII-compatible) names; empty
// when it names none.
std::string declaredEncoding(std::string_view text) {
    if (!text.starts_with("<?xml"))
        return {};
    // Cut at "?>" so that an "encoding" in the body of the document is not taken for the
    // declaration's; without "?>" the whole text is searched.
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    const std::size_t quote = declaration.find_first_of("\"'", at);
    if (quote == std::string_view::npos)
        return {};
    // The value ends at the same kind of quote that opened it, so encoding='UTF-8' and
    // encoding="UTF-8" both give "utf-8".
    const std::size_t end = declaration.find(declaration[quote], quote + 1);
    if (end == std::string_view::npos)
        return {};
    return asciiLowered(declaration.substr(quote + 1, end - quote - 1));
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0)
        throw XmlPartError(tr1251("ends in half a UTF-16 character"));
    // Reads one 16-bit unit at byte i. Through unsigned char, since a negative char would spread
    // its sign over the high bits.
    const auto unit = [&](std::size_t i) {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    char buffer[4];
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t code = unit(i);
        // A high surrogate joins with the low one after it, if there is one: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2 skips the unit used up.
        if (code >= 0xD800 && code <= 0xDBFF && i + 2 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // A joined pair is at least 0x10000 by now, so what is still in this range is a surrogate
        // without its partner.
        if (code >= 0xD800 && code <= 0xDFFF)
            throw XmlPartError(tr1251("holds a broken UTF-16 surrogate pair"));
        out.append(buffer, utf8::encode(code, buffer));
    }
    return out;
}

// The declaration of UTF-8 text converted from another encoding says UTF-8.
void declareUtf8(std::string& text) {
    if (!text.starts_with("<?xml"))
        return;
    const std::size_t close = text.find("?>");
    const std::size_t at = text.find("encoding", 0);
    if (close == std::string::npos || at == std::string::npos || at > close)
        return;
    const std::size_t quote = text.find_first_of("\"'", at);
    // A missing quote is npos, the largest value, so the comparison with close covers that case
    // too.
    const std::size_t end = quote < close ? text.find(text[quote], quote + 1) : std::string::npos;
    if (end != std::string::npos && end < close)
        text.replace(quote + 1, end - quote - 1, "UTF-8");
}

// --- Prefixes --------------------------------------------------------------------------

struct Binding {
    std::string prefix;
    std::string uri;
};

std::string_view prefixOf(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

std::string_view localOf(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool isDeclaration(std::string_view name) {
    return name == "xmlns" || name.starts_with("xmlns:");
}

class Renamer {
public:
    // Whether the document binds a namespace it shares with the server to a prefix other
    // than the usual one, or takes one of the usual prefixes for another namespace.
    static bool needed(pugi::xml_node root) {
        // Looks at declarations alone, not at names. Binding "ns0" or the default namespace to the
        // "w" URI asks for renaming, and so does "w" bound to an unknown URI; an unknown URI under
        // a prefix of its own does not.
        for (pugi::xml_node node = root; node;) {
            for (pugi::xml_attribute a : node.attributes()) {
                const std::string_view name = a.name();
                if (!isDeclaration(name))
                    continue;
                const std::string_view prefix = name == "xmlns" ? "" : name.substr(6);
                const Usual* usual = usualFor(a.value());
                if (usual ? prefix != usual->prefix : isUsualPrefix(prefix))
                    return true;
            }
            node = next(root, node);
        }
        return false;
    }

    void run(pugi::xml_node root) {
        // XML binds "xml" without a declaration, so the scope starts with it.
        std::vector<Binding> scope = {{"xml", "http://www.w3.org/XML/1998/namespace"}};
        // The walk must come first: it fills declared_, and it removes the old declarations that
        // could clash with the ones set below.
        walk(root, scope);
        // The namespaces renamed are declared once, on the root.
        for (const auto& [uri, prefix] : declared_) {
            // "xml" can get here through renamedList, and is skipped because it needs no
            // declaration.
            const std::string name = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
            if (prefix == "xml")
                continue;
            pugi::xml_attribute a = root.attribute(name.c_str());
            if (!a)
                a = root.prepend_attribute(name.c_str());
            a.set_value(uri.c_str());
        }
    }

private:
    // The next element in document order, without recursion: the first child element, else the
    // nearest following sibling of the node or of an ancestor below root. An empty node once root
    // is reached ends the loop in needed().
    static pugi::xml_node next(pugi::xml_node root, pugi::xml_node node) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                return child;
        }
        while (node && node != root) {
            for (pugi::xml_node s = node.next_sibling(); s; s = s.next_sibling()) {
                if (s.type() == pugi::node_element)
                    return s;
            }
            node = node.parent();
        }
        return {};
    }

    static const std::string* resolve(const std::vector<Binding>& scope, std::string_view prefix) {
        // From the back, so that an inner declaration hides an outer one of the same prefix. The
        // pointer leads into scope and holds only until scope changes.
        for (auto b = scope.rbegin(); b != scope.rend(); ++b) {
            if (b->prefix == prefix)
                return b->uri.empty() && !prefix.empty() ? nullptr : &b->uri;
        }
        return nullptr;
    }

    // The prefix a name bound to `uri` by `prefix` is written with from now on.
    std::string target(std::string_view prefix, const std::string& uri) {
        // The cases that fill declared_ here are the ones whose declarations walk() removes: a
        // known URI, or a usual prefix on an unknown one. The two conditions must stay in step, or
        // a name would lose its declaration.
        if (const Usual* usual = usualFor(uri)) {
            declared_.emplace(uri, usual->prefix);
            return usual->prefix;
        }
        if (!isUsualPrefix(prefix))
            return std::string(prefix);
        // One of the usual prefixes taken for something else: a name of its own.
        auto [entry, added] = own_.try_emplace(uri);
        // Numbered after insertion, so the first such URI gets "ns1" and the second "ns2". The key
        // is the URI, so one namespace keeps one name even if it appears under several prefixes.
        if (added)
            entry->second = "ns" + std::to_string(own_.size());
        declared_.emplace(uri, entry->second);
        return entry->second;
    }

    std::string renamed(const std::vector<Binding>& scope, std::string_view name, bool element) {
        const std::string_view prefix = prefixOf(name);
        // An attribute without a prefix is in no namespace, whatever the default one is; an
        // element without a prefix does take the default.
        if (prefix == "xml" || (!element && prefix.empty()))
            return std::string(name);
        const std::string* uri = resolve(scope, prefix);
        if (uri == nullptr || uri->empty())
            return std::string(name);
        const std::string to = target(prefix, *uri);
        // With the "w" URI as the default namespace, "document" becomes "w:document"; a package
        // name such as "p:Relationship" becomes plain "Relationship".
        return to.empty() ? std::string(localOf(name)) : to + ":" + std::string(localOf(name));
    }

    // Markup compatibility names namespaces by their prefixes in attribute values.
    std::string renamedList(const std::vector<Binding>& scope, std::string_view list) {
        std::string out;
        std::size_t at = 0;
        while (at < list.size()) {
            const std::size_t start = list.find_first_not_of(" \t\r\n", at);
            if (start == std::string_view::npos)
                break;
            // The last token has no blank after it; the npos is then brought down to the end of
            // the list.
            const std::size_t end = std::min(list.size(), list.find_first_of(" \t\r\n", start));
            const std::string_view token = list.substr(start, end - start);
            // A token is either a bare prefix or a prefixed name. With p bound to the "w14" URI
            // and q to the "w" one, "p q:row" becomes "w14 w:row". An unbound prefix stays as
            // written.
            const std::string_view prefix = prefixOf(token).empty() ? token : prefixOf(token);
            const std::string* uri = resolve(scope, prefix);
            std::string to =
                uri != nullptr && !uri->empty() ? target(prefix, *uri) : std::string(prefix);
            if (!prefixOf(token).empty())
                to += ":" + std::string(localOf(token));
            out += out.empty() ? "" : " ";
            out += to;
            at = end;
        }
        return out;
    }

    // Rewrites one element and then its children, recursing once a level, so for parts read by
    // readXmlPart it is the nesting bound that limits the stack.
    void walk(pugi::xml_node element, std::vector<Binding>& scope) {
        const std::size_t depth = scope.size();
        // All declarations are taken in before any name is resolved, since they hold for the
        // element's own name and for attributes standing ahead of them. The bindings are copies
        // and outlive the attributes removed below.
        for (pugi::xml_attribute a : element.attributes()) {
            const std::string_view name = a.name();
            if (isDeclaration(name))
                scope.push_back({std::string(name == "xmlns" ? "" : name.substr(6)), a.value()});
        }
        element.set_name(renamed(scope, element.name(), true).c_str());
        for (pugi::xml_attribute a = element.first_attribute(); a;) {
            // Fetched beforehand, because a may be removed in this round.
            const pugi::xml_attribute following = a.next_attribute();
            const std::string_view name = a.name();
            if (isDeclaration(name)) {
                // Declarations of the namespaces renamed go; the root gets them back.
                const std::string_view prefix = name == "xmlns" ? "" : name.substr(6);
                if (usualFor(a.value()) != nullptr || isUsualPrefix(prefix))
                    element.remove_attribute(a);
            } else {
                const std::string to = renamed(scope, name, false);
                if (to != name)
                    a.set_name(to.c_str());
                // Read afresh from the attribute: set_name may have replaced the text that name
                // points to. After the renaming the prefix is "mc", whatever the document called
                // it.
                const std::string_view local = localOf(a.name());
                if (prefixOf(a.name()) == "mc" &&
                    (local == "Ignorable" || local == "Requires" || local == "ProcessContent" ||
                     local == "MustUnderstand" || local == "PreserveElements" ||
                     local == "PreserveAttributes")) {
                    a.set_value(renamedList(scope, a.value()).c_str());
                }
            }
            a = following;
        }
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                walk(child, scope);
        }
        // Drops this element's bindings, so that its siblings see only those of their ancestors.
        scope.resize(depth);
    }

    std::map<std::string, std::string> declared_;  // uri -> prefix
    // URI to the made-up "nsN" prefix, for unknown namespaces found under a usual prefix.
    std::map<std::string, std::string> own_;
};

}  // namespace

// A byte-order mark decides first, then the zero bytes around "<?"; everything else is handled as
// UTF-8. Text without a declared encoding is accepted in either form.
std::string utf8Text(std::string_view bytes) {
    const auto starts = [&](std::initializer_list<unsigned char> head) {
        return bytes.size() >= head.size() &&
               std::equal(head.begin(), head.end(), bytes.begin(), [](unsigned char h, char b) {
                   // Where char is signed, the byte 0xFF would be -1 and never equal the mark.
                   return h == static_cast<unsigned char>(b);
               });
    };
    std::string text;
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        text = fromUtf16(bytes.substr(2), starts({0xFE, 0xFF}));
    } else if (starts({'<', 0, '?', 0}) || starts({0, '<', 0, '?'})) {
        // Without a mark, a zero in front means that the high byte comes first.
        text = fromUtf16(bytes, bytes[0] == 0);
    } else {
        // The mark is set aside only to find the declaration; the text returned below still has
        // it.
        const std::string_view body = starts({0xEF, 0xBB, 0xBF}) ? bytes.substr(3) : bytes;
        const std::string encoding = declaredEncoding(body);
        if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8") {
            throw XmlPartError(orv::format(
                tr1251(
                    "is written in the encoding %s, where a package allows only UTF-8 and UTF-16"),
                {encoding}));
        }
        return std::string(bytes);
    }
    const std::string encoding = declaredEncoding(text);
    if (!encoding.empty() && encoding != "utf-16" && encoding != "utf-16le" &&
        encoding != "utf-16be") {
        throw XmlPartError(
            orv::format(tr1251("is written in UTF-16 but declares the encoding %s"), {encoding}));
    }
    declareUtf8(text);
    return text;
}

// A single scan that does not check the XML. "<a><b/></a>" gives 2 elements and a nesting of 1,
// for a self-closing tag opens no level.
XmlShape shapeOf(std::string_view xml) {
    XmlShape shape;
    std::size_t depth = 0;
    const auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t found = xml.find(end, from);
        return found == std::string_view::npos ? xml.size() : found + end.size();
    };
    for (std::size_t i = xml.find('<'); i < xml.size(); i = xml.find('<', i)) {
        const std::string_view rest = xml.substr(i);
        // Comments and CDATA come before the general "<!" case, because they may hold '>' and tags
        // that must not be counted.
        if (rest.starts_with("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            i = skipPast(i + 2, ">");
        } else if (rest.starts_with("</")) {
            // Held at zero, since a stray end tag would wrap the unsigned depth around.
            depth -= depth > 0 ? 1 : 0;
            i = skipPast(i + 2, ">");
        } else {
            // A start tag, to its '>' outside quoted attribute values.
            std::size_t j = i + 1;
            // In <a b="x>y"> the first '>' is inside quotes and does not end the tag.
            for (char quote = 0; j < xml.size(); ++j) {
                const char c = xml[j];
                if (quote != 0) {
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            ++shape.elements;
            // j is at least i + 1, so j - 1 is a valid index; a tag the text breaks off in counts
            // as an element but opens no level.
            if (j < xml.size() && xml[j - 1] != '/')
                shape.nesting = std::max(shape.nesting, ++depth);
            i = j;
        }
    }
    return shape;
}

pugi::xml_parse_result readXmlPart(pugi::xml_document& document, std::string_view bytes,
                                   const XmlBounds& bounds) {
    const std::string text = utf8Text(bytes);
    const XmlShape shape = shapeOf(text);
    // A part exactly at a bound is accepted. Both checks come before parsing, so a part beyond
    // them costs no tree.
    if (shape.nesting > bounds.nesting) {
        throw XmlPartError(orv::format(tr1251("nests elements too deep (more than %s levels)"),
                                       {std::to_string(bounds.nesting)}));
    }
    if (shape.elements > bounds.elements) {
        throw XmlPartError(orv::format(tr1251("holds too many elements (more than %s)"),
                                       {std::to_string(bounds.elements)}));
    }
    // parse_ws_pcdata_single keeps blank text that is an element's only content, as in <w:t>
    // </w:t>, which the default options drop. The encoding is given so that pugixml does not guess
    // it.
    const pugi::xml_parse_result parsed = document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
        pugi::encoding_utf8);
    // After a failed parse the tree is left as pugixml made it, and the caller learns of it from
    // the result.
    if (parsed)
        useUsualPrefixes(document);
    return parsed;
}

bool useUsualPrefixes(pugi::xml_document& document) {
    const pugi::xml_node root = document.document_element();
    if (!root || !Renamer::needed(root))
        return false;
    // A new Renamer for each document, as its maps hold the names of one document only.
    Renamer().run(root);
    return true;
}

}  // namespace orv::word
