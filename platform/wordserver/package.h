#pragma once
// A .docx package as the server holds it: the parts of the file a document was made
// from, kept as they are, and its main part (word/document.xml) parsed for editing.
// Templates are cached by path, size and modification time, so a template opened again
// is neither read nor parsed again; parts a document does not change are copied into
// the files it is saved to still compressed, straight from the template's archive.

#include <zip.h>

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "styles.h"

namespace orv::word {

// A template that cannot be used; the text says why ("the file does not exist").
class PackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Package {
public:
    // The package in `file` (a host path), from the cache while the file is unchanged.
    static std::shared_ptr<const Package> open(const std::filesystem::path& file);
    // A new blank document: content types, relationships, styles, settings and an
    // empty A4 page.
    static std::shared_ptr<const Package> blank();

    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;
    ~Package();

    const pugi::xml_document& mainPart() const { return main_; }
    const Styles& styles() const { return styles_; }

    // The bytes of a .docx archive holding this package with `main` as its main part.
    std::string write(const pugi::xml_document& main) const;

private:
    Package() = default;
    void load(std::string bytes);
    void addOwnPart(std::string name, std::string data);

    struct Part {
        std::string name;
        zip_uint64_t index = 0;  // in the template's archive, unless `own`
        bool own = false;
        std::string data;
    };
    std::string fileBytes_;  // the template file, which `archive_` reads
    zip_t* archive_ = nullptr;
    std::vector<Part> parts_;
    std::string mainName_;
    pugi::xml_document main_;
    Styles styles_;
};

// Parsing and writing of package XML parts: whitespace-only texts (a w:t holding one
// space) are kept; the output is UTF-8 with the standard declaration.
pugi::xml_parse_result parsePart(pugi::xml_document& document, const std::string& bytes);
std::string serializePart(const pugi::xml_document& document);

}  // namespace orv::word
