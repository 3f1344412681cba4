/*
 * Turns the bytes of a template into a Package, the prepared form from which documents are
 * written. Opening a file goes from its stamp through the process-wide cache to a conversion where
 * the format needs one, and then to the Loader, whose stages fill the package in a fixed order.
 * Writing joins a main text and the edited parts with the other parts, which stay packed as they
 * were read. A loaded package is shared as const; after that it gains just the results it keeps
 * for reuse, the archive frame and the main texts with typing sizes. Refusals leave as
 * PackageError.
 */
#include "package.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "blank_parts.h"
#include "common/ascii.h"
#include "common/cp1251.h"
#include "common/translation.h"
#include "converted_templates.h"
#include "host_file.h"
#include "story.h"
#include "story_tree.h"
#include "xml_part.h"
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

// Lets pugixml append its output to a string piece by piece. It holds a reference, so the string
// has to outlive the writer.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

// Rounds up, so a size just over a limit does not read as the limit itself: 1 byte gives "1 MiB",
// exactly 64 MiB gives "64 MiB", and one byte more gives "65 MiB".
std::string mebibytes(std::uint64_t bytes) {
    return std::to_string((bytes >> 20) + ((bytes & ((1u << 20) - 1)) != 0 ? 1 : 0)) + " MiB";
}

std::string tooLarge(std::uint64_t size, std::uint64_t limit) {
    return "it is too large for a template (" + mebibytes(size) + "; at most " + mebibytes(limit) +
           ")";
}

constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string readPackageFile(const fs::path& file) {
    try {
        return readWholeFile(file);
    } catch (const std::system_error& error) {
        throw PackageError(orv::format(tr1251("it cannot be read (%s)"), {error.code().message()}));
    }
}

// Replacing an entry after its file changed does not disturb documents made earlier: they share
// ownership of the package they started from.
struct Cached {
    FileStamp stamp;
    std::shared_ptr<const Package> package;
};

std::unordered_map<std::string, Cached>& cache() {
    static std::unordered_map<std::string, Cached> entries;
    return entries;
}

}  // namespace

// With parse_ws_pcdata_single, white space survives where it is the sole content of an element, so
// a w:t holding one space keeps it, while indentation between elements is dropped. pugixml copies
// the buffer, so `bytes` may go once this returns.
pugi::xml_parse_result parsePart(pugi::xml_document& document, const std::string& bytes) {
    return document.load_buffer(bytes.data(), bytes.size(),
                                pugi::parse_default | pugi::parse_ws_pcdata_single);
}

// Raw format adds no indentation, which would otherwise enter the document as white space. The
// declaration is put in by hand, and pugixml is told to leave out its own, so that there is
// exactly one.
std::string serializePart(const pugi::xml_document& document) {
    std::string out;
    out.reserve(32 * 1024);
    out = kDeclaration;
    StringWriter writer(out);
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

// Notes where each child of the body begins in `text`, so that serializeChanged can copy untouched
// blocks instead of printing them. At the first doubt it returns with no blocks noted, and
// serializeChanged then writes the whole tree.
BodyLayout::BodyLayout(const pugi::xml_document& document, std::string_view text) {
    const pugi::xml_node body = document.child("w:document").child("w:body");
    // The last closing tag is the body's end. A body written as an empty element has none, which
    // also leaves the layout empty.
    const std::size_t end = text.rfind("</w:body>");
    if (!body.first_child() || end == std::string_view::npos)
        return;
    std::vector<Block> blocks;
    for (pugi::xml_node child = body.first_child(); child; child = child.next_sibling()) {
        // Each block an element whose name the text holds right where it says, after
        // the one before.
        const std::ptrdiff_t name = child.offset_debug();
        // For an element, offset_debug gives the place of its name, one past the '<': a paragraph
        // starting at byte 200 reports 201, and 200 is what is kept. A negative offset means the
        // name does not lie in the parsed buffer.
        const std::string_view tag = child.name();
        if (child.type() != pugi::node_element || name < 1 ||
            static_cast<std::size_t>(name) + tag.size() > end || text[name - 1] != '<' ||
            text.substr(name, tag.size()) != tag ||
            (!blocks.empty() && blocks.back().start >= static_cast<std::size_t>(name - 1))) {
            return;
        }
        blocks.push_back({child, static_cast<std::size_t>(name - 1)});
    }
    // The members are set once every block has passed, so an early return cannot leave a partly
    // filled layout.
    body_ = body;
    blocks_ = std::move(blocks);
    bodyEnd_ = end;
}

void BodyLayout::append(std::string& out, pugi::xml_node block) {
    StringWriter writer(out);
    block.print(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
}

// Walks the tree and the noted blocks side by side. With blocks A, B, C parsed, X inserted after
// A, and C edited, the result is the text before A, A's bytes, X printed, B's bytes, C printed,
// and the text from the closing body tag on. `text` must be the one the layout was built from, or
// the offsets point to the wrong bytes.
std::string BodyLayout::serializeChanged(const pugi::xml_document& document, std::string_view text,
                                         const std::function<bool(pugi::xml_node)>& changed) const {
    if (blocks_.empty())
        return serializePart(document);
    std::string out;
    out.reserve(text.size() + 4096);
    out.append(text.substr(0, blocks_.front().start));
    std::size_t next = 0;
    // `next` advances on a match alone, so an inserted block is printed without losing the place
    // of the parsed block that follows it.
    for (pugi::xml_node child = body_.first_child(); child; child = child.next_sibling()) {
        // Blocks as parsed keep their order; anything else is new or moved.
        if (next < blocks_.size() && blocks_[next].node == child) {
            const std::size_t start = blocks_[next].start;
            // A block's bytes run up to the start of the next one, so whatever the parser dropped
            // between two blocks is copied too. The last block runs to the closing body tag.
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

// Reads a package in stages; each refuses what it cannot take, naming the part.
class Package::Loader {
public:
    Loader(Package& package, const std::string& bytes, const PackageLimits& limits)
        : package_(package), archive_(openArchive(bytes)), bytes_(bytes), limits_(limits) {}

    // The order matters. The names are checked before any part is looked up, and findMainPart sets
    // the folder that later lookups start from. The XML parts are unpacked before checkOtherParts,
    // which skips them. giveDocumentType replaces and reorders entries that copyParts has made,
    // and setMainPart sums up the finished parts and hands the styles to the stories. The story
    // parts come last, because setMainPart clears their lists.
    void run() {
        checkNames();
        findMainPart();
        readMainPart();
        readStyles();
        readStoryParts();
        checkOtherParts();
        copyParts();
        giveDocumentType();
        package_.setMainPart(main_);
        // Part 0 is the main one, so story part k gets number k + 1. storyPartNames_ already
        // starts with the main part's name while storyPartTexts_ does not: text k belongs to name
        // k + 1.
        for (std::size_t k = 0; k < storyParts_.size(); ++k) {
            package_.storyPartNames_.push_back(storyParts_[k].first);
            package_.storyPartTexts_.push_back(serializePart(*storyParts_[k].second));
            package_.addStories(k + 1, storyParts_[k].second->document_element());
        }
    }

private:
    // Called from the initializer list, so that a broken archive is reported as a PackageError
    // even though archive_ is const and has to be built there.
    static ZipReader openArchive(const std::string& bytes) {
        try {
            return ZipReader(bytes);
        } catch (const ZipError& error) {
            throw PackageError(
                orv::format(tr1251("it is not a .docx package (%s)"), {error.what()}));
        }
    }

    const std::vector<ZipItem>& items() const { return archive_.items(); }

    // Every part named, and once: names are the same whatever their case.
    void checkNames() {
        std::vector<std::string> names;
        names.reserve(items().size());
        for (const ZipItem& item : items()) {
            if (item.name.empty())
                throw PackageError(tr1251("it is not a .docx package (damaged entry)"));
            names.push_back(asciiLowered(item.name));
        }
        // Sorts indices instead of the names, so that equal names become neighbours and the entry
        // is still known. For a.xml, b.xml, A.xml the message names A.xml, the later of the two,
        // in its own spelling.
        std::vector<std::size_t> order(names.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (names[order[i]] == names[order[i - 1]]) {
                throw PackageError(orv::format(tr1251("it is damaged: it holds the part %s twice"),
                                               {items()[std::max(order[i], order[i - 1])].name}));
            }
        }
    }

    // The parts not read yet whole as well: each one's size and checksum what the
    // directory says, so no document made from the template carries a damaged part on.
    // What the directory claims is believed only up to the limits.
    void checkOtherParts() {
        // Counts the parts checked here, not those readIndex has unpacked. Each call to verify
        // gets what is left of the allowance, so many parts of modest size cannot exceed it
        // together.
        std::uint64_t unpacked = 0;
        for (std::size_t i = 0; i < items().size(); ++i) {
            const ZipItem& item = items()[i];
            if (unpackedParts_.contains(i))
                continue;
            // Copied as packed, but its size goes into the headers the writer writes.
            if (item.size > 0xFFFFFFFFu) {
                throw PackageError(
                    orv::format(tr1251("its part %s is too large (%s; at most %s)"),
                                {item.name, mebibytes(item.size), mebibytes(0xFFFFFFFFu)}));
            }
            try {
                if (!archive_.verify(item, limits_.unpacked - unpacked)) {
                    throw PackageError(orv::format(
                        tr1251("its parts are too large (more than %s unpacked in all)"),
                        {mebibytes(limits_.unpacked)}));
                }
            } catch (const ZipError& error) {
                throw PackageError(orv::format(tr1251("its part %s cannot be read (%s)"),
                                               {item.name, error.what()}));
            }
            unpacked += item.size;
        }
    }

    // Reads part `index` whole: unpacked, or as the archive holds it.
    std::string readIndex(std::size_t index, bool packed) {
        const ZipItem& item = items()[index];
        // The size is the directory's claim and is tested before anything is read. A packed part
        // cannot be larger than the archive around it, so the archive's size is its limit.
        const std::uint64_t size = packed ? item.packedSize : item.size;
        const std::uint64_t limit = packed ? bytes_.size() : limits_.part;
        if (size > limit) {
            throw PackageError(orv::format(tr1251("its part %s is too large (%s; at most %s)"),
                                           {item.name, mebibytes(size), mebibytes(limit)}));
        }
        // The total covers both kinds of reading: a header part counts with its unpacked size when
        // it is parsed, and again with its packed size when copyParts takes it.
        if (read_ + size > limits_.read) {
            throw PackageError(orv::format(tr1251("its parts are too large (more than %s in all)"),
                                           {mebibytes(limits_.read)}));
        }
        read_ += size;
        if (!packed)
            unpackedParts_.insert(index);
        try {
            return packed ? archive_.packed(item) : archive_.unpacked(item, limit);
        } catch (const ZipError& error) {
            throw PackageError(
                orv::format(tr1251("its part %s cannot be read (%s)"), {item.name, error.what()}));
        }
    }

    // An XML part, refused unparsed when too large or too deep.
    pugi::xml_parse_result parse(pugi::xml_document& document, std::size_t index) {
        const std::string data = readIndex(index, false);
        try {
            // Broken XML comes back as the result, while an exceeded limit throws. This lets
            // readStyles go on without damaged styles where the other callers refuse the package.
            return readXmlPart(document, data, {limits_.elements, limits_.nesting});
        } catch (const XmlPartError& error) {
            throw PackageError(
                orv::format(tr1251("its part %s %s"), {items()[index].name, error.what()}));
        }
    }

    std::size_t required(const std::string& name) const {
        const std::size_t index = archive_.find(name);
        if (index == std::string::npos)
            throw PackageError(
                orv::format(tr1251("it is not a .docx package (%s is missing)"), {name}));
        return index;
    }

    void parseRequired(pugi::xml_document& document, const std::string& name) {
        if (!parse(document, required(name)))
            throw PackageError(
                orv::format(tr1251("it is not a .docx package (%s is damaged)"), {name}));
    }

    // The main part, as the package's relationships name it.
    void findMainPart() {
        pugi::xml_document relationships;
        parseRequired(relationships, "_rels/.rels");
        std::string name;
        for (pugi::xml_node r : relationships.child("Relationships").children("Relationship")) {
            // Comparing just the ending accepts the relationship type in both the transitional and
            // the strict namespace. If several match, the last one counts.
            if (std::string_view(r.attribute("Type").value()).ends_with("/officeDocument"))
                name = r.attribute("Target").value();
        }
        // Names in the archive have no leading slash: "/word/document.xml" is looked up as
        // "word/document.xml".
        if (!name.empty() && name.front() == '/')
            name.erase(0, 1);
        if (name.empty())
            throw PackageError(tr1251("it is not a .docx package (no main document part)"));
        mainIndex_ = required(name);
        // Takes the spelling of the archive's entry, not of the relationship, because write()
        // compares part names exactly.
        package_.mainName_ = items()[mainIndex_].name;
        const std::string& main = package_.mainName_;
        // Keeps the slash: "word/document.xml" gives "word/". Without a slash, npos + 1 wraps to 0
        // and the folder is empty, so names are then looked up at the root.
        folder_ = main.substr(0, main.rfind('/') + 1);
    }

    void readMainPart() {
        const std::string& name = package_.mainName_;
        const pugi::xml_parse_result parsed = parse(main_, mainIndex_);
        if (!parsed) {
            throw PackageError(
                orv::format(tr1251("its text %s is damaged (%s at byte %s)"),
                            {name, parsed.description(), std::to_string(parsed.offset)}));
        }
        if (!main_.child("w:document").child("w:body"))
            throw PackageError(orv::format(tr1251("its text %s holds no document body"), {name}));
    }

    void readStyles() {
        // Styles are optional: when the part is absent or is not well-formed, the package keeps
        // its default styles_. Exceeding a limit still refuses the template.
        const std::size_t index = archive_.find(folder_ + "styles.xml");
        if (index == std::string::npos)
            return;
        pugi::xml_document styles;
        if (parse(styles, index))
            package_.styles_ = Styles(styles);
    }

    // Headers, footers, footnotes and endnotes, as the main part's relationships name them.
    void readStoryParts() {
        const std::string& main = package_.mainName_;
        // For "word/document.xml" this is "word/_rels/document.xml.rels". A package without it has
        // no headers, footers or notes to read.
        const std::size_t index =
            archive_.find(folder_ + "_rels/" + main.substr(folder_.size()) + ".rels");
        if (index == std::string::npos)
            return;
        pugi::xml_document relationships;
        if (!parse(relationships, index))
            throw PackageError(
                orv::format(tr1251("its part %s is damaged"), {items()[index].name}));
        for (pugi::xml_node r : relationships.child("Relationships").children("Relationship")) {
            const std::string_view type = r.attribute("Type").value();
            const std::string_view kind =
                type.starts_with(kRelationships) ? type.substr(kRelationships.size()) : "";
            // An external target lies outside the package, so there is no part to read for it.
            if ((kind != "header" && kind != "footer" && kind != "footnotes" &&
                 kind != "endnotes") ||
                std::string_view(r.attribute("TargetMode").value()) == "External") {
                continue;
            }
            const std::string target = r.attribute("Target").value();
            // A target starting with a slash counts from the package root, any other from the main
            // part's folder: "/word/header1.xml" and "header1.xml" both lead to
            // "word/header1.xml".
            const std::size_t part =
                archive_.find(target.starts_with("/") ? target.substr(1) : folder_ + target);
            // Several relationships may name the same part. It is taken once, or its stories would
            // be listed twice. A target missing from the archive is passed over, not refused.
            if (part == std::string::npos || part == mainIndex_ ||
                std::any_of(storyParts_.begin(), storyParts_.end(),
                            [&](const auto& p) { return p.first == items()[part].name; })) {
                continue;
            }
            auto document = std::make_unique<pugi::xml_document>();
            const pugi::xml_parse_result parsed = parse(*document, part);
            if (!parsed) {
                throw PackageError(orv::format(
                    tr1251("its part %s is damaged (%s at byte %s)"),
                    {items()[part].name, parsed.description(), std::to_string(parsed.offset)}));
            }
            storyParts_.emplace_back(items()[part].name, std::move(document));
        }
    }

    // The other parts as they are packed, unless packed in a way no reader may know.
    void copyParts() {
        for (std::size_t i = 0; i < items().size(); ++i) {
            const ZipItem& item = items()[i];
            ZipEntry part;
            part.name = item.name;
            // The main part's entry keeps its place and name but no content, as each document
            // brings its own text for it.
            if (i != mainIndex_) {
                // Methods 0 (stored) and 8 (deflate) are copied without unpacking. Anything else
                // is unpacked here and stored plain.
                if (!item.encrypted() && (item.method == 0 || item.method == 8)) {
                    part.packed = readIndex(i, true);
                    part.method = item.method;
                    part.modified = item.modified;
                    part.crc = item.crc;
                    part.size = static_cast<std::uint32_t>(item.size);
                } else {
                    part = storedEntry(std::move(part.name), readIndex(i, false), item.modified);
                }
            }
            package_.parts_.push_back(std::move(part));
        }
    }

    // A template (.dotx, .dotm) gives a document: its main part's content type says so.
    void giveDocumentType() {
        pugi::xml_document types;
        parseRequired(types, "[Content_Types].xml");
        std::vector<ZipEntry>& parts = package_.parts_;
        const std::string& main = package_.mainName_;
        pugi::xml_node root = types.child("Types");
        pugi::xml_node override;
        // Part names are compared without case. If several overrides name the main part, the last
        // one is used.
        for (pugi::xml_node o : root.children("Override")) {
            if (sameNameNoCase(o.attribute("PartName").value(), "/" + main))
                override = o;
        }
        // With no override the type is an empty string, so neither search below finds anything and
        // the plain document type is chosen.
        const std::string_view type = override.attribute("ContentType").value();
        if (!override || type.find(".template.") != std::string_view::npos) {
            // Settled before set_value below, because `type` is a view of the attribute's own
            // text. A type ending in ".template.macroEnabledTemplate.main+xml" becomes the macro
            // document type, so the macros stay allowed.
            const bool macros = type.find("macroEnabled") != std::string_view::npos;
            if (!override) {
                override = root.append_child("Override");
                override.append_attribute("PartName").set_value(("/" + main).c_str());
                override.append_attribute("ContentType");
            }
            override.attribute("ContentType")
                .set_value(std::string(macros ? kMacroDocumentType : kDocumentType).c_str());
            for (ZipEntry& part : parts) {
                // The packed entry no longer matches the changed tree, so a newly stored one
                // replaces it. When the type was right already, the entry stays as it was packed.
                if (sameNameNoCase(part.name, "[Content_Types].xml"))
                    part = storedEntry(std::move(part.name), serializePart(types), part.modified);
            }
        }
        // The content types come first, as every producer writes them.
        std::stable_partition(parts.begin(), parts.end(), [](const ZipEntry& part) {
            return sameNameNoCase(part.name, "[Content_Types].xml");
        });
    }

    Package& package_;
    const ZipReader archive_;
    // Held by reference, like the limits: the caller's bytes have to stay alive until run()
    // returns.
    const std::string& bytes_;
    const PackageLimits& limits_;
    std::uint64_t read_ = 0;
    std::set<std::size_t> unpackedParts_;  // checked as they were unpacked
    std::size_t mainIndex_ = 0;
    std::string folder_;
    pugi::xml_document main_;
    // By archive name, in the order of the relationships, which also sets the order of their story
    // numbers. An xml_document cannot be copied, hence the pointer.
    std::vector<std::pair<std::string, std::unique_ptr<pugi::xml_document>>> storyParts_;
};

std::shared_ptr<const Package> Package::open(const fs::path& file) {
    // Taken before the file is read: if it changes in between, the package is kept under the older
    // stamp, and the next open sees a difference and reads again.
    const FileStamp stamp = stampOf(file);
    if (stamp.kind == FileStamp::Kind::Missing)
        throw PackageError(tr1251("the file does not exist"));
    if (stamp.kind == FileStamp::Kind::Folder)
        throw PackageError(tr1251("it is a folder, not a file"));
    if (stamp.kind != FileStamp::Kind::Regular) {
        throw PackageError(orv::format(tr1251("it cannot be read (%s)"),
                                       {std::make_error_code(std::errc::not_supported).message()}));
    }
    const PackageLimits limits;
    if (static_cast<std::uint64_t>(stamp.size) > limits.file)
        throw PackageError(tooLarge(stamp.size, limits.file));

    // Keyed by the absolute path: a relative one means another file after a change of folder.
    std::error_code ec;
    const std::string key = file.is_absolute() ? file.string() : fs::absolute(file, ec).string();
    const auto found = cache().find(key);
    // An equal stamp returns the same package without touching the content. A changed one falls
    // through and replaces the entry, but not before the new content has been read without an
    // error.
    if (found != cache().end() && found->second.stamp == stamp) {
        return found->second.package;
    }
    std::shared_ptr<const Package> package = readTemplate(readPackageFile(file), limits);
    cache()[key] = Cached{stamp, package};
    return package;
}

// Formats that need no conversion go straight to read(). For the rest, read() gets the converted
// copy, and messages begin with what the file really is.
std::shared_ptr<const Package> Package::readTemplate(const std::string& bytes,
                                                     const PackageLimits& limits) {
    const TemplateFormat format = formatOf(bytes);
    if (format == TemplateFormat::Encrypted) {
        throw PackageError(
            tr1251("it is protected by a password, which the word processor here cannot remove: "
                   "open it in a word processor, remove its password and save it again"));
    }
    if (!readThroughConversion(format))
        return read(bytes, limits);
    const std::string name =
        orv::format(tr1251("it is %s"), {cp1251::fromUtf8(formatName(format))});
    // At most two rounds. If the first copy cannot be read, it is removed and the loop asks for
    // another; if the second fails as well, the error leaves with both the format and the reason.
    for (int attempt = 0;; ++attempt) {
        try {
            return read(convertedTemplate(bytes, format), limits);
        } catch (const PackageError& error) {
            // An error that already names the format goes out unchanged, and no second attempt
            // follows.
            if (std::string_view(error.what()).starts_with(name))
                throw;
            // A kept copy damaged since it was made goes, and is made again once.
            std::error_code ec;
            // A failed removal, for example because there is no such file, is ignored through
            // `ec`.
            fs::remove(convertedCopyPath(bytes), ec);
            if (attempt == 1) {
                throw PackageError(orv::format(
                    tr1251("%s, and the copy LibreOffice made of it cannot be read (%s)"),
                    {name, error.what()}));
            }
        }
    }
}

std::shared_ptr<const Package> Package::read(const std::string& bytes,
                                             const PackageLimits& limits) {
    // Tested here as well as in open(), because a converted copy can be larger than the file it
    // was made from.
    if (bytes.size() > limits.file)
        throw PackageError(tooLarge(bytes.size(), limits.file));
    std::shared_ptr<Package> package(new Package());
    // If a stage throws, the half-filled package is destroyed here and no caller sees it.
    Loader(*package, bytes, limits).run();
    return package;
}

std::shared_ptr<const Package> Package::blank() {
    // Built at the first call and shared by all later ones. Its stored parts therefore carry the
    // time of that call, while write() stamps the main part with the time of the save.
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
                // Just a name, as copyParts leaves it, so write() finds the place for the
                // document's text.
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

// Gives the index into bookmarkPlaces_, or npos for an unknown name. The number stays the same
// while a document moves the places in its own copy of that list.
std::size_t Package::bookmarkNumber(const std::string& key) const {
    const auto found = bookmarkNumbers_.find(key);
    return found != bookmarkNumbers_.end() ? found->second : std::string::npos;
}

// Recognises a text by address and length, not by content, so the test costs nothing. An equal
// text held elsewhere gets the same checksum, just by computing it.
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

// Rebuilds everything derived from the main part. parts_ has to be complete by now, because its
// sizes are added up below, and the stories of other parts have to be added afterwards, because
// the lists are cleared here.
void Package::setMainPart(const pugi::xml_document& main) {
    // Written as documents write it: a document saved unchanged saves this text.
    mainText_ = serializePart(main);
    mainText_.shrink_to_fit();
    mainCrc_ = crc32Of(mainText_);
    bookmarkNumbers_.clear();
    bookmarkPlaces_.clear();
    stories_.clear();
    // Puts the main part at index 0, matching the number addStories is given for it below.
    storyPartNames_.assign(1, mainName_);
    storyPartTexts_.clear();
    blockExtents_.clear();
    const pugi::xml_node body = main.child("w:document").child("w:body");
    for (pugi::xml_node block = body.first_child(); block; block = block.next_sibling())
        blockExtents_.push_back(tree::extent(block));
    addStories(0, main.document_element());
    // A part named "word/styles.xml" (15 characters) with 2000 packed bytes adds 30 + 46 + 30 +
    // 2000 = 2106. The main part adds its headers alone, as its entry holds no content.
    packedSize_ = 0;
    for (const ZipEntry& part : parts_) {
        // A local header (30 bytes) and a directory entry (46 bytes), each with the name.
        packedSize_ += 30 + 46 + 2 * part.name.size() + part.packed.size();
    }
}

// Story numbers run on across the parts, so the order of the calls fixes them. Each entry keeps
// the part and the root's index in it, from which the story can be found again in a freshly parsed
// tree.
void Package::addStories(std::size_t part, pugi::xml_node root) {
    const std::vector<pugi::xml_node> roots = storyRoots(root);
    for (std::size_t r = 0; r < roots.size(); ++r) {
        const std::size_t story = stories_.size();
        stories_.push_back({part, r});
        // The first of a name wins: the body's, then each story's in order.
        for (const auto& [key, position] : Story(roots[r], styles_).bookmarkStarts()) {
            // The number is the size before the push, so it is the new place's index. With A at 5
            // in story 0, then A at 0 and B at 3 in story 1, A gets number 0 at {0, 5}, B gets
            // number 1 at {1, 3}, and the second A is dropped.
            if (bookmarkNumbers_.emplace(key, bookmarkPlaces_.size()).second)
                bookmarkPlaces_.push_back({story, position});
        }
    }
}

// Parses and serializes once for each distinct set of sizes. Later documents with the same set
// share the kept text, and crcOf knows it by its address.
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
        // The call stands before ||, so it runs for every size. The other way round, the first
        // change would skip the rest.
        changed = story.setInsertionFontSize(position, halfPoints) || changed;
    }
    Derived derived{changed ? serializePart(main) : mainText_};
    derived.crc = crc32Of(derived.text);
    return withSizes_.emplace(sizes, std::move(derived)).first->second.text;
}

std::string Package::write(std::string_view main, const std::vector<PartText>& edited) const {
    // The moment of the save stamps the main part; it is worked out once a second.
    thread_local std::time_t stamped = -1;
    // Kept per thread, so threads saving at once do not share it. The starting value of -1 makes
    // the first save work it out.
    thread_local DosTime stamp;
    const std::time_t now = std::time(nullptr);
    if (now != stamped) {
        stamp = dosTime(now);
        stamped = now;
    }
    try {
        if (edited.empty()) {
            // With nothing but the main part differing, the rest of the archive is the same each
            // time, so the frame is built at the first such save and reused.
            if (!frame_) {
                const auto isMain = [&](const ZipEntry& part) { return part.name == mainName_; };
                const auto mainPart = std::find_if(parts_.begin(), parts_.end(), isMain);
                frame_ = std::make_unique<const ZipFrame>(parts_, mainPart - parts_.begin());
            }
            return frame_->write(main, stamp, crcOf(main));
        }
        // Room for the whole archive, with 22 bytes for the closing directory record. It is an
        // upper estimate, as the packed forms of the edited parts are counted too.
        std::size_t size = packedSize_ + 30 + 46 + 2 * mainName_.size() + main.size() + 22;
        for (const PartText& part : edited) size += part.text.size();
        ZipWriter zip(size);
        for (const ZipEntry& part : parts_) {
            const auto changed = std::find_if(edited.begin(), edited.end(), [&](const PartText& p) {
                return p.name == part.name;
            });
            // Tested first, so the main part's text comes from `main` even if `edited` held an
            // entry of that name.
            if (part.name == mainName_) {
                zip.addStored(part.name, main, stamp, crcOf(main));
            } else if (changed != edited.end()) {
                zip.addStored(part.name, changed->text, stamp, crc32Of(changed->text));
            } else {
                zip.add(part);
            }
        }
        return zip.finish();
    } catch (const std::length_error& error) {
        throw PackageError(
            orv::format(tr1251("the package cannot be written (%s)"), {error.what()}));
    }
}

}  // namespace orv::word
