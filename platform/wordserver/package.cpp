#include "package.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "host_file.h"

namespace orv::word {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr std::string_view kDocumentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr std::string_view kMacroDocumentType =
    "application/vnd.ms-word.document.macroEnabled.main+xml";

// The parts of a blank document.
constexpr std::string_view kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

const std::pair<const char*, std::string> kBlankParts[] = {
    {"[Content_Types].xml",
     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
     "<Default Extension=\"rels\" "
     "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
     "<Override PartName=\"/word/document.xml\" ContentType=\"" +
         std::string(kDocumentType) +
         "\"/>"
         "<Override PartName=\"/word/styles.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
         "<Override PartName=\"/word/settings.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
         "</Types>"},
    {"_rels/.rels",
     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
     "<Relationship Id=\"rId1\" "
     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
     "Target=\"word/document.xml\"/></Relationships>"},
    {"word/_rels/document.xml.rels",
     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
     "<Relationship Id=\"rId1\" "
     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
     "Target=\"styles.xml\"/>"
     "<Relationship Id=\"rId2\" "
     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
     "Target=\"settings.xml\"/></Relationships>"},
    {"word/document.xml",
     "<w:document xmlns:w=\"" + std::string(kW) +
         "\"><w:body><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
         "<w:pgMar w:top=\"1134\" w:right=\"850\" w:bottom=\"1134\" w:left=\"1701\" "
         "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/><w:cols w:space=\"708\"/>"
         "</w:sectPr></w:body></w:document>"},
    {"word/styles.xml",
     "<w:styles xmlns:w=\"" + std::string(kW) +
         "\"><w:docDefaults><w:rPrDefault><w:rPr>"
         "<w:rFonts w:ascii=\"Times New Roman\" w:eastAsia=\"Times New Roman\" "
         "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
         "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
         "<w:lang w:val=\"ru-RU\" w:eastAsia=\"ru-RU\" w:bidi=\"ar-SA\"/>"
         "</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
         "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
         "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
         "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
         "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/>"
         "<w:unhideWhenUsed/></w:style>"
         "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
         "<w:name w:val=\"Normal Table\"/><w:uiPriority w:val=\"99\"/><w:semiHidden/>"
         "<w:unhideWhenUsed/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar>"
         "<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
         "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
         "</w:tblCellMar></w:tblPr></w:style>"
         "<w:style w:type=\"numbering\" w:default=\"1\" w:styleId=\"NoList\">"
         "<w:name w:val=\"No List\"/><w:uiPriority w:val=\"99\"/><w:semiHidden/>"
         "<w:unhideWhenUsed/></w:style></w:styles>"},
    {"word/settings.xml", "<w:settings xmlns:w=\"" + std::string(kW) +
                              "\"><w:defaultTabStop w:val=\"708\"/>"
                              "<w:characterSpacingControl w:val=\"doNotCompress\"/><w:compat>"
                              "<w:compatSetting w:name=\"compatibilityMode\" "
                              "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/>"
                              "</w:compat></w:settings>"},
};

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

std::string zipError(zip_error_t& error) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string readPackageFile(const fs::path& file) {
    try {
        return readWholeFile(file);
    } catch (const std::system_error& error) {
        throw PackageError("it cannot be read (" + error.code().message() + ")");
    }
}

bool sameNameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct Cached {
    FileStamp stamp;
    std::shared_ptr<const Package> package;
};

std::unordered_map<std::string, Cached>& cache() {
    static std::unordered_map<std::string, Cached> entries;
    return entries;
}

}  // namespace

pugi::xml_parse_result parsePart(pugi::xml_document& document, const std::string& bytes) {
    return document.load_buffer(bytes.data(), bytes.size(),
                                pugi::parse_default | pugi::parse_ws_pcdata_single);
}

std::string serializePart(const pugi::xml_document& document) {
    std::string out;
    out.reserve(32 * 1024);
    out = kDeclaration;
    StringWriter writer(out);
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

std::shared_ptr<const Package> Package::open(const fs::path& file) {
    const FileStamp stamp = stampOf(file);
    if (stamp.kind == FileStamp::Kind::Missing)
        throw PackageError("the file does not exist");
    if (stamp.kind == FileStamp::Kind::Folder)
        throw PackageError("it is a folder, not a file");
    if (stamp.kind != FileStamp::Kind::Regular) {
        throw PackageError("it cannot be read (" +
                           std::make_error_code(std::errc::not_supported).message() + ")");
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
    cache()[key] = Cached{stamp, package};
    return package;
}

std::shared_ptr<const Package> Package::blank() {
    static const std::shared_ptr<const Package> blank = [] {
        std::shared_ptr<Package> package(new Package());
        const DosTime now = dosTime(std::time(nullptr));
        pugi::xml_document styles;
        pugi::xml_document main;
        for (const auto& [name, data] : kBlankParts) {
            std::string text = std::string(kDeclaration) + data;
            if (std::string_view(name) == "word/styles.xml")
                parsePart(styles, text);
            if (std::string_view(name) == "word/document.xml") {
                parsePart(main, text);
                package->mainName_ = name;
                ZipEntry entry;
                entry.name = name;
                package->parts_.push_back(std::move(entry));
            } else {
                package->parts_.push_back(storedEntry(name, std::move(text), now));
            }
        }
        package->setMainPart(main);
        package->styles_ = Styles(styles);
        return package;
    }();
    return blank;
}

void Package::setMainPart(const pugi::xml_document& main) {
    // Written as documents write it: a document saved unchanged saves this text.
    mainText_ = serializePart(main);
    mainText_.shrink_to_fit();
    mainCrc_ = crc32Of(mainText_);
    packedSize_ = 0;
    for (const ZipEntry& part : parts_) {
        packedSize_ += 2 * (30 + part.name.size()) + part.packed.size();
    }
}

void Package::load(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr) {
        if (source != nullptr)
            zip_source_free(source);
        throw PackageError("it is not a .docx package (" + zipError(error) + ")");
    }
    zip_error_fini(&error);
    // The archive reads `bytes`: it goes before they do, also when loading fails.
    const std::unique_ptr<zip_t, decltype(&zip_discard)> closer(archive, zip_discard);

    // Reads part `name` whole: unpacked, or as the archive holds it.
    const auto readIndex = [&](zip_uint64_t index, const std::string& name, bool packed) {
        zip_stat_t stat;
        zip_file_t* entry = zip_fopen_index(archive, index, packed ? ZIP_FL_COMPRESSED : 0);
        if (entry == nullptr || zip_stat_index(archive, index, 0, &stat) != 0) {
            if (entry != nullptr)
                zip_fclose(entry);
            throw PackageError("its part " + name + " cannot be read (" + zip_strerror(archive) +
                               ")");
        }
        const zip_uint64_t size = packed ? stat.comp_size : stat.size;
        std::string data(size, '\0');
        const zip_int64_t got = zip_fread(entry, data.data(), size);
        const std::string why = got < 0 ? zip_file_strerror(entry) : "it is cut short";
        zip_fclose(entry);
        if (got != static_cast<zip_int64_t>(size)) {
            throw PackageError("its part " + name + " cannot be read (" + why + ")");
        }
        return data;
    };
    const auto read = [&](const std::string& name) -> std::optional<std::string> {
        const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        return readIndex(static_cast<zip_uint64_t>(index), name, false);
    };
    const auto required = [&](const std::string& name) {
        std::optional<std::string> data = read(name);
        if (!data)
            throw PackageError("it is not a .docx package (" + name + " is missing)");
        return std::move(*data);
    };

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (zip_get_name(archive, static_cast<zip_uint64_t>(i), 0) == nullptr)
            throw PackageError("it is not a .docx package (damaged entry)");
    }

    pugi::xml_document relationships;
    if (!parsePart(relationships, required("_rels/.rels"))) {
        throw PackageError("it is not a .docx package (_rels/.rels is damaged)");
    }
    for (pugi::xml_node r : relationships.child("Relationships").children("Relationship")) {
        if (std::string_view(r.attribute("Type").value()).ends_with("/officeDocument")) {
            mainName_ = r.attribute("Target").value();
        }
    }
    if (!mainName_.empty() && mainName_.front() == '/')
        mainName_.erase(0, 1);
    if (mainName_.empty())
        throw PackageError("it is not a .docx package (no main document part)");
    const zip_int64_t mainIndex = zip_name_locate(archive, mainName_.c_str(), ZIP_FL_NOCASE);
    if (mainIndex < 0) {
        throw PackageError("it is not a .docx package (" + mainName_ + " is missing)");
    }
    mainName_ = zip_get_name(archive, static_cast<zip_uint64_t>(mainIndex), 0);
    pugi::xml_document main;
    const pugi::xml_parse_result parsed = parsePart(main, required(mainName_));
    if (!parsed) {
        throw PackageError("its text " + mainName_ + " is damaged (" + parsed.description() +
                           " at byte " + std::to_string(parsed.offset) + ")");
    }
    if (!main.child("w:document").child("w:body")) {
        throw PackageError("its text " + mainName_ + " holds no document body");
    }

    const std::string folder = mainName_.substr(0, mainName_.rfind('/') + 1);
    if (std::optional<std::string> data = read(folder + "styles.xml")) {
        pugi::xml_document styles;
        if (parsePart(styles, *data))
            styles_ = Styles(styles);
    }

    // The other parts as they are packed, unless packed in a way no reader may know.
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        ZipEntry part;
        part.name = zip_get_name(archive, index, 0);
        if (i != mainIndex) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            zip_stat_index(archive, index, 0, &stat);
            const bool plain =
                stat.encryption_method == ZIP_EM_NONE &&
                (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
            const DosTime modified = dosTime(stat.mtime);
            if (plain) {
                part.packed = readIndex(index, part.name, true);
                part.method = static_cast<std::uint16_t>(stat.comp_method);
                part.modified = modified;
                part.crc = stat.crc;
                part.size = static_cast<std::uint32_t>(stat.size);
            } else {
                std::string data = readIndex(index, part.name, false);
                part = storedEntry(std::move(part.name), std::move(data), modified);
            }
        }
        parts_.push_back(std::move(part));
    }

    // A template (.dotx, .dotm) gives a document: its main part's content type says so.
    pugi::xml_document types;
    if (!parsePart(types, required("[Content_Types].xml"))) {
        throw PackageError("it is not a .docx package ([Content_Types].xml is damaged)");
    }
    pugi::xml_node root = types.child("Types");
    pugi::xml_node override;
    for (pugi::xml_node o : root.children("Override")) {
        if (sameNameNoCase(o.attribute("PartName").value(), "/" + mainName_))
            override = o;
    }
    const std::string_view type = override.attribute("ContentType").value();
    if (!override || type.find(".template.") != std::string_view::npos) {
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

std::string Package::write(std::string_view main) const {
    // The moment of the save stamps the main part; it is worked out once a second.
    thread_local std::time_t stamped = -1;
    thread_local DosTime stamp;
    const std::time_t now = std::time(nullptr);
    if (now != stamped) {
        stamp = dosTime(now);
        stamped = now;
    }
    try {
        ZipWriter zip(packedSize_ + 2 * (30 + mainName_.size()) + main.size() + 22);
        for (const ZipEntry& part : parts_) {
            if (part.name == mainName_) {
                // The template's own text, saved unchanged, has its checksum ready.
                const bool own = main.data() == mainText_.data() && main.size() == mainText_.size();
                zip.addStored(part.name, main, stamp, own ? mainCrc_ : crc32Of(main));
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
