/*
 * Turns the bytes of a .docx or template into a shared package, and writes documents from it.
 * open, read and blank all go through setMainPart, which keeps the main part as text with what is
 * derived from it: checksum, bookmark starts, block extents and packed size. Other parts normally
 * stay packed as they came, so write only sets them around the main text a document hands in. open
 * keeps each loaded package by path and reuses it while the file's stamp is the same. BodyLayout
 * serves the way from an edited tree back to text, copying unchanged blocks instead of printing
 * them.
 */
#include "package.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "blank_parts.h"
#include "host_file.h"
#include "story.h"
#include "story_tree.h"
#include "zip_reader.h"

namespace orv::word {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr std::string_view kDocumentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr std::string_view kMacroDocumentType =
    "application/vnd.ms-word.document.macroEnabled.main+xml";

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

// What a template may hold. A damaged or hostile file can claim any size and nest
// elements without end; these bounds keep opening it cheap and the walks over its text
// shallow. Real templates stay far below them.
constexpr std::uint64_t kFileLimit = 64u << 20;      // the package file
constexpr std::uint64_t kPartLimit = 8u << 20;       // one part as read from the archive
constexpr std::uint64_t kUnpackedLimit = 64u << 20;  // all parts read, together
constexpr std::size_t kElementLimit = 250'000;       // elements in one XML part
constexpr std::size_t kNestingLimit = 256;           // elements inside one another

// Rounds up, so a size just over a limit does not print as the limit itself: 64 MiB and one byte
// give "65 MiB".
std::string mebibytes(std::uint64_t bytes) {
    return std::to_string((bytes >> 20) + ((bytes & ((1u << 20) - 1)) != 0 ? 1 : 0)) + " MiB";
}

// Counts the elements of XML text and their deepest nesting without building a tree, so
// a part too large or too deep to parse is refused before it costs anything.
struct XmlShape {
    // Self-closing elements count here but add no level to `nesting`: an element holding two
    // self-closing ones gives 3 elements and nesting 1.
    std::size_t elements = 0;
    std::size_t nesting = 0;
};

XmlShape shapeOf(std::string_view xml) {
    XmlShape shape;
    std::size_t depth = 0;
    // An unterminated construct skips to the end of the text, which ends the loop; judging it
    // malformed is left to the parser.
    const auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t found = xml.find(end, from);
        return found == std::string_view::npos ? xml.size() : found + end.size();
    };
    for (std::size_t i = xml.find('<'); i < xml.size(); i = xml.find('<', i)) {
        const std::string_view rest = xml.substr(i);
        if (rest.starts_with("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            i = skipPast(i + 2, ">");
        } else if (rest.starts_with("</")) {
            // A stray end tag must not take the unsigned depth below zero.
            depth -= depth > 0 ? 1 : 0;
            i = skipPast(i + 2, ">");
        } else {
            // A start tag, to its '>' outside quoted attribute values.
            std::size_t j = i + 1;
            // An attribute value may hold '>', so only one outside quotes ends the tag; `quote` is
            // the open quote character, or 0.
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
            // A tag that closes itself with '/' just before '>' opens no level, nor does one cut
            // off by the end of the text.
            if (j < xml.size() && xml[j - 1] != '/')
                shape.nesting = std::max(shape.nesting, ++depth);
            i = j;
        }
    }
    return shape;
}

std::string readPackageFile(const fs::path& file) {
    try {
        return readWholeFile(file);
    } catch (const std::system_error& error) {
        throw PackageError("it cannot be read (" + error.code().message() + ")");
    }
}

struct Cached {
    FileStamp stamp;
    std::shared_ptr<const Package> package;
};

// Lives until the program ends. An entry is replaced when open finds a changed stamp; documents
// that still share the old package keep it alive.
std::unordered_map<std::string, Cached>& cache() {
    static std::unordered_map<std::string, Cached> entries;
    return entries;
}

}  // namespace

// parse_ws_pcdata_single keeps white space that is an element's only content, such as a w:t
// holding one space, and drops the indentation between elements. load_buffer copies, so `bytes`
// need not outlive the tree.
pugi::xml_parse_result parsePart(pugi::xml_document& document, const std::string& bytes) {
    return document.load_buffer(bytes.data(), bytes.size(),
                                pugi::parse_default | pugi::parse_ws_pcdata_single);
}

std::string serializePart(const pugi::xml_document& document) {
    std::string out;
    out.reserve(32 * 1024);
    out = kDeclaration;
    StringWriter writer(out);
    // Raw output adds no white space between elements. parse_default drops the declaration that
    // was read, so kDeclaration supplies it.
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

// `document` must have been parsed from this very `text`, since pugixml's offsets point into the
// parsed bytes. It is all or nothing: a single block that cannot be matched leaves the layout
// empty, and serializeChanged then writes the whole part from the tree.
BodyLayout::BodyLayout(const pugi::xml_document& document, std::string_view text) {
    const pugi::xml_node body = document.child("w:document").child("w:body");
    const std::size_t end = text.rfind("</w:body>");
    if (!body.first_child() || end == std::string_view::npos)
        return;
    std::vector<Block> blocks;
    for (pugi::xml_node child = body.first_child(); child; child = child.next_sibling()) {
        // Each block an element whose name the text holds right where it says, after
        // the one before.
        const std::ptrdiff_t name = child.offset_debug();
        const std::string_view tag = child.name();
        // offset_debug points at the element's name, one past its '<', and is negative when
        // unknown; hence the test for at least 1 and the look at the byte before.
        if (child.type() != pugi::node_element || name < 1 ||
            static_cast<std::size_t>(name) + tag.size() > end || text[name - 1] != '<' ||
            text.substr(name, tag.size()) != tag ||
            (!blocks.empty() && blocks.back().start >= static_cast<std::size_t>(name - 1))) {
            return;
        }
        blocks.push_back({child, static_cast<std::size_t>(name - 1)});
    }
    body_ = body;
    blocks_ = std::move(blocks);
    bodyEnd_ = end;
}

// The same flags as serializePart, so a block comes out with the same bytes alone as within the
// whole part.
void BodyLayout::append(std::string& out, pugi::xml_node block) {
    StringWriter writer(out);
    block.print(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
}

// `text` must be the one the layout was made from. Say blocks A and B were parsed and N was
// inserted between them: A is copied, N is printed while `next` still waits at B, then B is
// copied. If A was removed instead, `next` stays at A, so B and everything after it are printed
// from the tree: slower, but the same content.
std::string BodyLayout::serializeChanged(const pugi::xml_document& document, std::string_view text,
                                         const std::function<bool(pugi::xml_node)>& changed) const {
    if (blocks_.empty())
        return serializePart(document);
    std::string out;
    out.reserve(text.size() + 4096);
    out.append(text.substr(0, blocks_.front().start));
    std::size_t next = 0;
    for (pugi::xml_node child = body_.first_child(); child; child = child.next_sibling()) {
        // Blocks as parsed keep their order; anything else is new or moved.
        if (next < blocks_.size() && blocks_[next].node == child) {
            const std::size_t start = blocks_[next].start;
            // A slice runs up to the start of the next block, or to the closing body tag for the
            // last, so white space between blocks is copied with it. `next` moves on even when the
            // block is then printed.
            const std::size_t end = ++next < blocks_.size() ? blocks_[next].start : bodyEnd_;
            if (!changed(child)) {
                out.append(text.substr(start, end - start));
                continue;
            }
        }
        append(out, child);
    }
    out.append(text.substr(bodyEnd_));
    return out;
}

std::shared_ptr<const Package> Package::open(const fs::path& file) {
    // Taken before the content is read: if the file changes in between, the cached stamp is the
    // older one and the next open loads the file again.
    const FileStamp stamp = stampOf(file);
    if (stamp.kind == FileStamp::Kind::Missing)
        throw PackageError("the file does not exist");
    if (stamp.kind == FileStamp::Kind::Folder)
        throw PackageError("it is a folder, not a file");
    if (stamp.kind != FileStamp::Kind::Regular) {
        throw PackageError("it cannot be read (" +
                           std::make_error_code(std::errc::not_supported).message() + ")");
    }
    if (static_cast<std::uint64_t>(stamp.size) > kFileLimit) {
        throw PackageError("it is too large for a template (" + mebibytes(stamp.size) +
                           "; at most " + mebibytes(kFileLimit) + ")");
    }

    // Keyed by the absolute path: a relative one means another file after a change of folder.
    std::error_code ec;
    const std::string key = file.is_absolute() ? file.string() : fs::absolute(file, ec).string();
    const auto found = cache().find(key);
    if (found != cache().end() && found->second.stamp == stamp) {
        return found->second.package;
    }
    std::shared_ptr<Package> package(new Package());
    package->load(readPackageFile(file));
    // Reached only when load succeeded, so a file that was refused is tried afresh next time.
    cache()[key] = Cached{stamp, package};
    return package;
}

std::shared_ptr<const Package> Package::read(const std::string& bytes) {
    if (bytes.size() > kFileLimit) {
        throw PackageError("it is too large for a template (" + mebibytes(bytes.size()) +
                           "; at most " + mebibytes(kFileLimit) + ")");
    }
    std::shared_ptr<Package> package(new Package());
    package->load(bytes);
    return package;
}

std::shared_ptr<const Package> Package::blank() {
    // Built by the first call and shared from then on, so its parts carry the time of that call.
    static const std::shared_ptr<const Package> blank = [] {
        std::shared_ptr<Package> package(new Package());
        const DosTime now = dosTime(std::time(nullptr));
        pugi::xml_document styles;
        pugi::xml_document main;
        for (const BlankPart& part : blankParts()) {
            std::string text(part.text);
            std::string name(part.name);
            if (name == "word/styles.xml")
                parsePart(styles, text);
            if (name == "word/document.xml") {
                parsePart(main, text);
                package->mainName_ = name;
                // The main part has only a name here, marking its place among the parts; write
                // fills in the text.
                ZipEntry entry;
                entry.name = name;
                package->parts_.push_back(std::move(entry));
            } else {
                package->parts_.push_back(storedEntry(std::move(name), std::move(text), now));
            }
        }
        package->setMainPart(main);
        package->styles_ = Styles(styles);
        return package;
    }();
    return blank;
}

std::size_t Package::bookmarkNumber(const std::string& key) const {
    const auto found = bookmarkNumbers_.find(key);
    return found != bookmarkNumbers_.end() ? found->second : std::string::npos;
}

// Compares addresses, not contents: only a view of the very string held here gets the ready
// checksum, while an equal copy elsewhere is computed again, with the same result.
std::uint32_t Package::crcOf(std::string_view main) const {
    // The template's own text, and what typing sizes make of it, have their checksums ready.
    if (main.data() == mainText_.data() && main.size() == mainText_.size())
        return mainCrc_;
    for (const auto& [sizes, derived] : withSizes_) {
        if (main.data() == derived.text.data() && main.size() == derived.text.size())
            return derived.crc;
    }
    return crc32Of(main);
}

void Package::setMainPart(const pugi::xml_document& main) {
    // Written as documents write it: a document saved unchanged saves this text.
    mainText_ = serializePart(main);
    mainText_.shrink_to_fit();
    mainCrc_ = crc32Of(mainText_);
    bookmarkNumbers_.clear();
    bookmarkStarts_.clear();
    blockExtents_.clear();
    const pugi::xml_node body = main.child("w:document").child("w:body");
    for (pugi::xml_node block = body.first_child(); block; block = block.next_sibling())
        blockExtents_.push_back(tree::extent(block));
    for (const auto& [key, start] : Story(body, styles_).bookmarkStarts()) {
        // The number is the index the start is about to get in bookmarkStarts_, so emplace must
        // come before push_back.
        bookmarkNumbers_.emplace(key, bookmarkStarts_.size());
        bookmarkStarts_.push_back(start);
    }
    // Sums over parts_, which must be complete by now. A part with a 5-letter name and 100 packed
    // bytes adds 30 + 46 + 10 + 100 = 186.
    packedSize_ = 0;
    for (const ZipEntry& part : parts_) {
        // A local header (30 bytes) and a directory entry (46 bytes), each with the name.
        packedSize_ += 30 + 46 + 2 * part.name.size() + part.packed.size();
    }
}

// Order matters: the main part's name is needed to find the styles beside it and to leave its
// entry empty, and parts_ and styles_ must be filled before setMainPart. Refusals are
// PackageErrors, so open caches nothing for them.
void Package::load(const std::string& bytes) {
    const ZipReader archive = [&] {
        try {
            return ZipReader(bytes);
        } catch (const ZipError& error) {
            throw PackageError(std::string("it is not a .docx package (") + error.what() + ")");
        }
    }();
    const std::vector<ZipItem>& items = archive.items();

    // Reads part `index` whole: unpacked, or as the archive holds it. The sizes the
    // archive's directory states are believed only up to the limits, and the data is
    // unpacked as it comes, so a part that claims gigabytes costs nothing.
    std::uint64_t unpacked = 0;
    const auto readIndex = [&](std::size_t index, const std::string& name, bool packed) {
        const ZipItem& item = items[index];
        // A part kept packed is charged at its packed size, which cannot exceed the archive around
        // it; one to be unpacked is charged at its stated full size.
        const std::uint64_t size = packed ? item.packedSize : item.size;
        const std::uint64_t limit = packed ? bytes.size() : kPartLimit;
        if (size > limit) {
            throw PackageError("its part " + name + " is too large (" + mebibytes(size) +
                               "; at most " + mebibytes(limit) + ")");
        }
        // Both terms are bounded by now, so the sum cannot wrap.
        if (unpacked + size > kUnpackedLimit) {
            throw PackageError("its parts are too large (more than " + mebibytes(kUnpackedLimit) +
                               " in all)");
        }
        unpacked += size;
        try {
            return packed ? archive.packed(item) : archive.unpacked(item, limit);
        } catch (const ZipError& error) {
            throw PackageError("its part " + name + " cannot be read (" + error.what() + ")");
        }
    };
    // An XML part too large or too deep to parse safely is refused unparsed.
    const auto parseChecked = [&](pugi::xml_document& document, const std::string& name,
                                  const std::string& data) {
        const XmlShape shape = shapeOf(data);
        if (shape.nesting > kNestingLimit) {
            throw PackageError("its part " + name + " nests elements too deep (more than " +
                               std::to_string(kNestingLimit) + " levels)");
        }
        if (shape.elements > kElementLimit) {
            throw PackageError("its part " + name + " holds too many elements (more than " +
                               std::to_string(kElementLimit) + ")");
        }
        return parsePart(document, data);
    };
    // An absent part gives nullopt; one that is there but too large or unreadable throws.
    const auto read = [&](const std::string& name) -> std::optional<std::string> {
        const std::size_t index = archive.find(name);
        if (index == std::string::npos)
            return std::nullopt;
        return readIndex(index, name, false);
    };
    const auto required = [&](const std::string& name) {
        std::optional<std::string> data = read(name);
        if (!data)
            throw PackageError("it is not a .docx package (" + name + " is missing)");
        return std::move(*data);
    };

    for (const ZipItem& item : items) {
        if (item.name.empty())
            throw PackageError("it is not a .docx package (damaged entry)");
    }

    pugi::xml_document relationships;
    if (!parseChecked(relationships, "_rels/.rels", required("_rels/.rels"))) {
        throw PackageError("it is not a .docx package (_rels/.rels is damaged)");
    }
    for (pugi::xml_node r : relationships.child("Relationships").children("Relationship")) {
        // Matched by its ending, whatever namespace precedes it; when several relationships match,
        // the last one counts.
        if (std::string_view(r.attribute("Type").value()).ends_with("/officeDocument")) {
            mainName_ = r.attribute("Target").value();
        }
    }
    // A target may be written from the package root, "/word/document.xml", while archive names
    // have no leading slash.
    if (!mainName_.empty() && mainName_.front() == '/')
        mainName_.erase(0, 1);
    if (mainName_.empty())
        throw PackageError("it is not a .docx package (no main document part)");
    const std::size_t mainIndex = archive.find(mainName_);
    if (mainIndex == std::string::npos) {
        throw PackageError("it is not a .docx package (" + mainName_ + " is missing)");
    }
    // From here on the archive's own spelling, because write finds the part by exact comparison.
    mainName_ = items[mainIndex].name;
    pugi::xml_document main;
    const pugi::xml_parse_result parsed = parseChecked(main, mainName_, required(mainName_));
    if (!parsed) {
        throw PackageError("its text " + mainName_ + " is damaged (" + parsed.description() +
                           " at byte " + std::to_string(parsed.offset) + ")");
    }
    if (!main.child("w:document").child("w:body")) {
        throw PackageError("its text " + mainName_ + " holds no document body");
    }

    // "word/document.xml" gives "word/". Without a slash rfind returns npos, npos + 1 wraps to 0
    // and the folder is empty.
    const std::string folder = mainName_.substr(0, mainName_.rfind('/') + 1);
    if (std::optional<std::string> data = read(folder + "styles.xml")) {
        pugi::xml_document styles;
        // Styles are optional: a missing or malformed part leaves the default styles_, though one
        // over the limits is still refused.
        if (parseChecked(styles, folder + "styles.xml", *data))
            styles_ = Styles(styles);
    }

    // The other parts as they are packed, unless packed in a way no reader may know.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ZipItem& item = items[i];
        ZipEntry part;
        part.name = item.name;
        if (i != mainIndex) {
            // Method 0 is stored and 8 is deflate, the two that ZIP readers commonly know.
            const bool plain = !item.encrypted() && (item.method == 0 || item.method == 8);
            if (plain) {
                // Copied unread, but its size goes into the headers the writer writes.
                if (item.size > 0xFFFFFFFFu) {
                    throw PackageError("its part " + part.name + " is too large (" +
                                       mebibytes(item.size) + "; at most " +
                                       mebibytes(0xFFFFFFFFu) + ")");
                }
                part.packed = readIndex(i, part.name, true);
                part.method = item.method;
                part.modified = item.modified;
                part.crc = item.crc;
                part.size = static_cast<std::uint32_t>(item.size);
            } else {
                std::string data = readIndex(i, part.name, false);
                part = storedEntry(std::move(part.name), std::move(data), item.modified);
            }
        }
        parts_.push_back(std::move(part));
    }

    // A template (.dotx, .dotm) gives a document: its main part's content type says so.
    pugi::xml_document types;
    if (!parseChecked(types, "[Content_Types].xml", required("[Content_Types].xml"))) {
        throw PackageError("it is not a .docx package ([Content_Types].xml is damaged)");
    }
    pugi::xml_node root = types.child("Types");
    pugi::xml_node override;
    for (pugi::xml_node o : root.children("Override")) {
        // PartName starts with a slash, unlike the archive's names, and is compared without regard
        // to case.
        if (sameNameNoCase(o.attribute("PartName").value(), "/" + mainName_))
            override = o;
    }
    const std::string_view type = override.attribute("ContentType").value();
    // A main part without an Override of its own gets the plain document type, as `type` is then
    // empty and names no macros. A type with ".template.macroEnabledTemplate." becomes the
    // macro-enabled document type.
    if (!override || type.find(".template.") != std::string_view::npos) {
        // Worked out before the attribute is set, since `type` is a view of its old value.
        const bool macros = type.find("macroEnabled") != std::string_view::npos;
        if (!override) {
            override = root.append_child("Override");
            override.append_attribute("PartName").set_value(("/" + mainName_).c_str());
            override.append_attribute("ContentType");
        }
        override.attribute("ContentType")
            .set_value(std::string(macros ? kMacroDocumentType : kDocumentType).c_str());
        for (ZipEntry& part : parts_) {
            if (sameNameNoCase(part.name, "[Content_Types].xml"))
                part = storedEntry(std::move(part.name), serializePart(types), part.modified);
        }
    }
    // The content types come first, as every producer writes them.
    std::stable_partition(parts_.begin(), parts_.end(), [](const ZipEntry& part) {
        return sameNameNoCase(part.name, "[Content_Types].xml");
    });
    setMainPart(main);
}

// Works on a fresh parse, leaving mainText_ as it is, and keeps the outcome per set of sizes:
// documents with the same sizes share one text and its checksum, which crcOf finds by address.
const std::string& Package::mainPartTextWith(const TypingSizes& sizes) const {
    const auto found = withSizes_.find(sizes);
    if (found != withSizes_.end())
        return found->second.text;
    pugi::xml_document main;
    // The text parsed before; only memory can fail.
    if (!parsePart(main, mainText_))
        throw std::bad_alloc();
    Story story(main.child("w:document").child("w:body"), styles_);
    bool changed = false;
    for (const auto& [position, halfPoints] : sizes) {
        // The call stands left of ||, so it runs for each size; the other way round, sizes after
        // the first change would be skipped.
        changed = story.setInsertionFontSize(position, halfPoints) || changed;
    }
    // When no size took effect the text is copied rather than serialized again, so it equals
    // mainText_ byte for byte.
    Derived derived{changed ? serializePart(main) : mainText_};
    derived.crc = crc32Of(derived.text);
    return withSizes_.emplace(sizes, std::move(derived)).first->second.text;
}

// Puts `main` in the place its entry holds in parts_ and adds the others as they are held. parts_
// itself is not touched, so one package can serve many documents.
std::string Package::write(std::string_view main) const {
    // The moment of the save stamps the main part; it is worked out once a second.
    thread_local std::time_t stamped = -1;
    thread_local DosTime stamp;
    const std::time_t now = std::time(nullptr);
    // The initial -1 differs from the present time, so the first write on each thread works the
    // stamp out.
    if (now != stamped) {
        stamp = dosTime(now);
        stamped = now;
    }
    try {
        // On top of the parts' total come the main part's headers, its text at full length and the
        // 22 bytes of the ZIP end record.
        ZipWriter zip(packedSize_ + 30 + 46 + 2 * mainName_.size() + main.size() + 22);
        for (const ZipEntry& part : parts_) {
            if (part.name == mainName_) {
                zip.addStored(part.name, main, stamp, crcOf(main));
            } else {
                zip.add(part);
            }
        }
        return zip.finish();
    } catch (const std::length_error& error) {
        throw PackageError(std::string("the package cannot be written (") + error.what() + ")");
    }
}

}  // namespace orv::word
