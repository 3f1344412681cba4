#include "package.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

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

std::string readWholeFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw PackageError(std::string("it cannot be read (") + std::strerror(errno) + ")");
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw PackageError(std::string("it cannot be read (") + std::strerror(error) + ")");
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool sameNameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct Cached {
    fs::file_time_type modified;
    std::uintmax_t size = 0;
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
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status))
        throw PackageError("the file does not exist");
    if (fs::is_directory(status))
        throw PackageError("it is a folder, not a file");
    const fs::file_time_type modified = fs::last_write_time(file, ec);
    const std::uintmax_t size = ec ? 0 : fs::file_size(file, ec);
    if (ec)
        throw PackageError("it cannot be read (" + ec.message() + ")");

    // Keyed by the absolute path: a relative one means another file after a change of folder.
    const std::string key = fs::absolute(file, ec).string();
    const auto found = cache().find(key);
    if (found != cache().end() && found->second.modified == modified &&
        found->second.size == size) {
        return found->second.package;
    }
    std::shared_ptr<Package> package(new Package());
    package->load(readWholeFile(file));
    cache()[key] = Cached{modified, size, package};
    return package;
}

std::shared_ptr<const Package> Package::blank() {
    static const std::shared_ptr<const Package> blank = [] {
        std::shared_ptr<Package> package(new Package());
        for (const auto& [name, data] : kBlankParts) {
            package->addOwnPart(name, std::string(kDeclaration) + data);
        }
        package->mainName_ = "word/document.xml";
        pugi::xml_document styles;
        for (const Part& part : package->parts_) {
            if (part.name == package->mainName_)
                parsePart(package->main_, part.data);
            if (part.name == "word/styles.xml")
                parsePart(styles, part.data);
        }
        package->styles_ = Styles(styles);
        return package;
    }();
    return blank;
}

Package::~Package() {
    if (archive_ != nullptr)
        zip_discard(archive_);
}

void Package::addOwnPart(std::string name, std::string data) {
    parts_.push_back(Part{std::move(name), 0, true, std::move(data)});
}

void Package::load(std::string bytes) {
    fileBytes_ = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(fileBytes_.data(), fileBytes_.size(), 0, &error);
    archive_ = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (archive_ == nullptr) {
        if (source != nullptr)
            zip_source_free(source);
        throw PackageError("it is not a .docx package (" + zipError(error) + ")");
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr)
            throw PackageError("it is not a .docx package (damaged entry)");
        parts_.push_back(Part{name, static_cast<zip_uint64_t>(i), false, {}});
    }

    const auto read = [&](const std::string& name) -> std::optional<std::string> {
        const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_stat_t stat;
        zip_file_t* entry = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
        if (entry == nullptr ||
            zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
            if (entry != nullptr)
                zip_fclose(entry);
            throw PackageError("its part " + name + " cannot be read (" + zip_strerror(archive_) +
                               ")");
        }
        std::string data(stat.size, '\0');
        const zip_int64_t got = zip_fread(entry, data.data(), stat.size);
        const std::string why = got < 0 ? zip_file_strerror(entry) : "it is cut short";
        zip_fclose(entry);
        if (got != static_cast<zip_int64_t>(stat.size)) {
            throw PackageError("its part " + name + " cannot be read (" + why + ")");
        }
        return data;
    };
    const auto required = [&](const std::string& name) {
        std::optional<std::string> data = read(name);
        if (!data)
            throw PackageError("it is not a .docx package (" + name + " is missing)");
        return std::move(*data);
    };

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
    const zip_int64_t mainIndex = zip_name_locate(archive_, mainName_.c_str(), ZIP_FL_NOCASE);
    if (mainIndex < 0) {
        throw PackageError("it is not a .docx package (" + mainName_ + " is missing)");
    }
    mainName_ = zip_get_name(archive_, static_cast<zip_uint64_t>(mainIndex), 0);
    const pugi::xml_parse_result parsed = parsePart(main_, required(mainName_));
    if (!parsed) {
        throw PackageError("its text " + mainName_ + " is damaged (" + parsed.description() +
                           " at byte " + std::to_string(parsed.offset) + ")");
    }
    if (!main_.child("w:document").child("w:body")) {
        throw PackageError("its text " + mainName_ + " holds no document body");
    }

    const std::string folder = mainName_.substr(0, mainName_.rfind('/') + 1);
    if (std::optional<std::string> data = read(folder + "styles.xml")) {
        pugi::xml_document styles;
        if (parsePart(styles, *data))
            styles_ = Styles(styles);
    }

    // A template (.dotx, .dotm) gives a document: its main part's content type says so.
    pugi::xml_document types;
    if (!parsePart(types, required("[Content_Types].xml"))) {
        throw PackageError("it is not a .docx package ([Content_Types].xml is damaged)");
    }
    pugi::xml_node root = types.child("Types");
    pugi::xml_node main;
    for (pugi::xml_node o : root.children("Override")) {
        if (sameNameNoCase(o.attribute("PartName").value(), "/" + mainName_))
            main = o;
    }
    const std::string_view type = main.attribute("ContentType").value();
    if (!main || type.find(".template.") != std::string_view::npos) {
        const bool macros = type.find("macroEnabled") != std::string_view::npos;
        if (!main) {
            main = root.append_child("Override");
            main.append_attribute("PartName").set_value(("/" + mainName_).c_str());
            main.append_attribute("ContentType");
        }
        main.attribute("ContentType")
            .set_value(std::string(macros ? kMacroDocumentType : kDocumentType).c_str());
        for (Part& part : parts_) {
            if (sameNameNoCase(part.name, "[Content_Types].xml")) {
                part.own = true;
                part.data = serializePart(types);
            }
        }
    }
    // The content types come first, as every producer writes them.
    std::stable_partition(parts_.begin(), parts_.end(), [](const Part& part) {
        return sameNameNoCase(part.name, "[Content_Types].xml");
    });
}

std::string Package::write(const pugi::xml_document& main) const {
    const std::string mainBytes = serializePart(main);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* sink = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (sink == nullptr)
        throw PackageError("the package cannot be written (" + zipError(error) + ")");
    zip_source_keep(sink);
    zip_t* out = zip_open_from_source(sink, ZIP_TRUNCATE, &error);
    if (out == nullptr) {
        zip_source_free(sink);
        throw PackageError("the package cannot be written (" + zipError(error) + ")");
    }
    zip_error_fini(&error);
    const auto fail = [&](const std::string& why) {
        zip_discard(out);
        zip_source_free(sink);
        throw PackageError("the package cannot be written (" + why + ")");
    };

    for (const Part& part : parts_) {
        const bool isMain = part.name == mainName_;
        zip_source_t* source =
            isMain     ? zip_source_buffer(out, mainBytes.data(), mainBytes.size(), 0)
            : part.own ? zip_source_buffer(out, part.data.data(), part.data.size(), 0)
                       : zip_source_zip(out, archive_, part.index, 0, 0, -1);
        if (source == nullptr)
            fail(zip_strerror(out));
        const zip_int64_t index = zip_file_add(out, part.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            fail(zip_strerror(out));
        }
        // New bytes get the fastest deflate; the template's own are copied compressed.
        if (isMain || part.own) {
            zip_set_file_compression(out, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
    }
    if (zip_close(out) != 0)
        fail(zip_strerror(out));

    std::string bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(sink, &stat) == 0 && zip_source_open(sink) == 0) {
        bytes.resize(stat.size);
        const zip_int64_t got = zip_source_read(sink, bytes.data(), stat.size);
        zip_source_close(sink);
        if (got != static_cast<zip_int64_t>(stat.size))
            bytes.clear();
    }
    zip_source_free(sink);
    if (bytes.empty())
        throw PackageError("the package cannot be written (memory)");
    return bytes;
}

}  // namespace orv::word
