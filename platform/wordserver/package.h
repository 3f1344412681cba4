#pragma once
// A .docx package as the server holds it: the parts of the file a document was made
// from, kept as they are, and the text of its main part (word/document.xml), from which
// each document is parsed. Templates are cached by path, size and modification time, so
// a template opened again is neither read nor parsed again; parts a document does not
// change are written into the files it is saved to as they were in the template's
// archive, still compressed, and its main part is stored uncompressed. The bookmarks of
// every story (story.h: the body, text boxes, headers, footers, footnotes, endnotes) are
// found once, with their positions.
//
// A package is read in stages, each refusing what it cannot take with the part's name:
// the archive, its parts (names unique, each part's size and checksum right), the main
// part, its styles, the parts holding the other stories, the parts copied, the content
// types.

#include <pugixml.hpp>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "styles.h"
#include "zip_writer.h"

namespace orv::word {

// A template that cannot be used; the text says why ("the file does not exist").
class PackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Font sizes set for typing in a new document, in order: position, half points.
using TypingSizes = std::vector<std::pair<std::size_t, int>>;

// What a template may hold. A damaged or hostile file can claim any size and nest
// elements without end; these bounds keep opening it cheap and the walks over its text
// shallow. Real templates stay far below them.
struct PackageLimits {
    std::uint64_t file = 64u << 20;       // the package file
    std::uint64_t part = 8u << 20;        // one XML part as read from the archive
    std::uint64_t read = 64u << 20;       // the parts read, together (XML unpacked, others packed)
    std::uint64_t unpacked = 512u << 20;  // every part as its checksum is checked, together
    std::size_t elements = 250'000;       // elements in one XML part
    std::size_t nesting = 256;            // elements inside one another
};

// A story of the package: the part that holds it (an index of Package::storyParts; 0 is
// the main part) and its place among that part's stories (storyRoots).
struct StoryPlace {
    std::size_t part = 0;
    std::size_t root = 0;
};

// Where a bookmark begins: the story (an index of Package::stories; 0 is the body) and
// the position in it.
struct BookmarkPlace {
    std::size_t story = 0;
    std::size_t position = 0;
};

struct TextSplice;

// A part's new text, written in place of the template's.
struct PartText {
    std::string name;
    std::string text;
};

class Package {
public:
    // The package in `file` (a host path), from the cache while the file is unchanged.
    static std::shared_ptr<const Package> open(const std::filesystem::path& file);
    // The package a template's content gives: a .docx package as it is, a document of
    // another format through its converted copy (converted_templates.h); not cached.
    static std::shared_ptr<const Package> readTemplate(const std::string& bytes,
                                                       const PackageLimits& limits = {});
    // The package held in `bytes` (a .docx file's content), not cached.
    static std::shared_ptr<const Package> read(const std::string& bytes,
                                               const PackageLimits& limits = {});
    // A new blank document: content types, relationships, styles, settings and an
    // empty A4 page.
    static std::shared_ptr<const Package> blank();

    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // The XML of the main part, checked to parse and to hold a body, as serializePart
    // writes it.
    const std::string& mainPartText() const { return mainText_; }
    // The main part as a new document has it once `sizes` are set, and nothing else:
    // worked out once for each set of sizes, as a pick sets the same each time.
    const std::string& mainPartTextWith(const TypingSizes& sizes) const;
    const Styles& styles() const { return styles_; }
    // Where the bookmarks begin, the first of each name (the body's before the other
    // stories'); bookmarkNumber gives the index of the one named so (by
    // Story::bookmarkKey), npos when there is none.
    const std::vector<BookmarkPlace>& bookmarkPlaces() const { return bookmarkPlaces_; }
    std::size_t bookmarkNumber(const std::string& key) const;
    // The stories, the body first; the parts that hold them, the main part first, by name
    // and as serializePart writes them.
    const std::vector<StoryPlace>& stories() const { return stories_; }
    const std::vector<std::string>& storyParts() const { return storyPartNames_; }
    const std::string& storyPartText(std::size_t part) const {
        return part == 0 ? mainText_ : storyPartTexts_[part - 1];
    }
    // The positions each child of the main part's body takes, in order.
    const std::vector<std::size_t>& blockExtents() const { return blockExtents_; }

    // The bytes of a .docx archive holding this package with `main` (XML) as its main
    // part and the parts `edited` names with their new texts.
    std::string write(std::string_view main, const std::vector<PartText>& edited = {}) const;

    // How text typed at `position` of the body changes mainPartTextWith(sizes) (see
    // splice.h), worked out on first use; null where text cannot be spliced in there.
    const TextSplice* spliceAt(const TypingSizes& sizes, std::size_t position) const;

private:
    class Loader;
    Package() = default;
    void setMainPart(const pugi::xml_document& main);
    void addStories(std::size_t part, pugi::xml_node root);
    std::uint32_t crcOf(std::string_view main) const;

    // The parts in archive order; the main part's entry has no bytes.
    std::vector<ZipEntry> parts_;
    std::size_t packedSize_ = 0;
    std::string mainName_;
    std::string mainText_;
    std::uint32_t mainCrc_ = 0;
    Styles styles_;
    std::unordered_map<std::string, std::size_t> bookmarkNumbers_;
    std::vector<BookmarkPlace> bookmarkPlaces_;
    std::vector<StoryPlace> stories_;
    std::vector<std::string> storyPartNames_;
    std::vector<std::string> storyPartTexts_;  // of the parts after the main one
    std::vector<std::size_t> blockExtents_;
    struct Derived {
        std::string text;
        std::uint32_t crc = 0;
    };
    mutable std::map<TypingSizes, Derived> withSizes_;
    // Splices by typing sizes and place, looked up without copying the sizes.
    struct SpliceOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::tie(a.first, a.second) < std::tie(b.first, b.second);
        }
    };
    mutable std::map<std::pair<TypingSizes, std::size_t>, std::shared_ptr<const TextSplice>,
                     SpliceOrder>
        splices_;  // null where none can be made
    // The archive around the main part, laid out at the first save that changes no other.
    mutable std::unique_ptr<const ZipFrame> frame_;
};

// Parsing and writing of package XML parts the server wrote itself (a template's parts
// are read through readXmlPart): whitespace-only texts (a w:t holding one space) are
// kept; the output is UTF-8 with the standard declaration.
pugi::xml_parse_result parsePart(pugi::xml_document& document, const std::string& bytes);
std::string serializePart(const pugi::xml_document& document);

// Where the blocks of a main part's body (the children of w:body) lie in the text it was
// parsed from, serializePart's output: a part with a few blocks changed is written by
// copying the others' text (serializeChanged).
class BodyLayout {
public:
    BodyLayout() = default;
    // `document` freshly parsed from `text` (parsePart); an empty layout when the text
    // does not show its blocks one after the other.
    BodyLayout(const pugi::xml_document& document, std::string_view text);

    // The part as serializePart writes it: blocks `changed` does not name from `text`, as
    // parsed, the rest (and any block made since) written out.
    std::string serializeChanged(const pugi::xml_document& document, std::string_view text,
                                 const std::function<bool(pugi::xml_node)>& changed) const;

private:
    struct Block {
        pugi::xml_node node;
        std::size_t start;
    };
    static void append(std::string& out, pugi::xml_node block);
    pugi::xml_node body_;
    std::vector<Block> blocks_;
    std::size_t bodyEnd_ = 0;  // where the body's end tag begins
};

}  // namespace orv::word
