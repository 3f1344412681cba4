#pragma once
// A .docx package as the server holds it: the parts of the file a document was made
// from, kept as they are, and the text of its main part (word/document.xml), from which
// each document is parsed. Templates are cached by path, size and modification time, so
// a template opened again is neither read nor parsed again; parts a document does not
// change are written into the files it is saved to as they were in the template's
// archive, still compressed, and its main part is stored uncompressed. The bookmarks of
// the main part are found once, with their positions.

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

class Package {
public:
    // The package in `file` (a host path), from the cache while the file is unchanged.
    static std::shared_ptr<const Package> open(const std::filesystem::path& file);
    // The package held in `bytes` (a .docx file's content), not cached.
    static std::shared_ptr<const Package> read(const std::string& bytes);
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
    // Where the main part's bookmarks begin; bookmarkNumber gives the index of the one
    // named so (by Story::bookmarkKey), npos when there is none.
    const std::vector<std::size_t>& bookmarkStarts() const { return bookmarkStarts_; }
    std::size_t bookmarkNumber(const std::string& key) const;
    // The positions each child of the main part's body takes, in order.
    const std::vector<std::size_t>& blockExtents() const { return blockExtents_; }

    // The bytes of a .docx archive holding this package with `main` (XML) as its main part.
    std::string write(std::string_view main) const;

private:
    Package() = default;
    void load(const std::string& bytes);
    void setMainPart(const pugi::xml_document& main);
    std::uint32_t crcOf(std::string_view main) const;

    // The parts in archive order; the main part's entry has no bytes.
    std::vector<ZipEntry> parts_;
    std::size_t packedSize_ = 0;
    std::string mainName_;
    std::string mainText_;
    std::uint32_t mainCrc_ = 0;
    Styles styles_;
    std::unordered_map<std::string, std::size_t> bookmarkNumbers_;
    std::vector<std::size_t> bookmarkStarts_;
    std::vector<std::size_t> blockExtents_;
    struct Derived {
        std::string text;
        std::uint32_t crc = 0;
    };
    mutable std::map<TypingSizes, Derived> withSizes_;
};

// Parsing and writing of package XML parts: whitespace-only texts (a w:t holding one
// space) are kept; the output is UTF-8 with the standard declaration.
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
