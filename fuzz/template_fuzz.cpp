// Templates: the package reader, the edits the programs make on a document made from
// one (bookmarks filled, paragraphs added, a table made), and the save, whose package
// must read back. An input that is no zip archive is taken as the text of the main part
// and packed with the rest of a small package, so mutations reach the text the edits
// walk rather than breaking the archive's checksums.

#include <string>

#include "common/automation.h"
#include "fuzz_target.h"
#include "platform/wordserver/document.h"
#include "platform/wordserver/package.h"
#include "platform/wordserver/zip_writer.h"

namespace {

using namespace orv::word;

std::string packageOf(const std::string& bytes) {
    if (bytes.starts_with("PK"))
        return bytes;
    static const std::string types =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    static const std::string relationships =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    ZipWriter zip(bytes.size() + 2048);
    zip.add(storedEntry("[Content_Types].xml", types, DosTime{}));
    zip.add(storedEntry("_rels/.rels", relationships, DosTime{}));
    zip.add(storedEntry("word/document.xml", bytes, DosTime{}));
    return zip.finish();
}

void edit(Document& document) {
    for (const char* name :
         {"Familija", "grup", "nomer", "objekt", "nagruzka", "regulator", "nact_par"}) {
        try {
            const BookmarkPlace at = document.bookmarkStart(name);
            const auto range = document.addRange(at.position, at.position, at.story);
            document.insertAfter(*range, "\xC8\xE2\xE0\xED\xEE\xE2 251");
        } catch (const orv::ole::OleError&) {
        }
    }
    document.setSelectionFontSize(12);
    const auto range = document.addRange(0, 0);
    document.insertAfter(*range, "1,a,b");
    document.insertParagraphAfter(*range);
    document.insertAfter(*range, "2,c");
    document.convertToTable(*range, ",");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = packageOf(std::string(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<const Package> package;
    try {
        package = Package::read(bytes);
    } catch (const PackageError&) {
        return 0;
    }
    Document document(package, "fuzz", "fuzz.docx");
    try {
        edit(document);
    } catch (const orv::ole::OleError&) {
        return 0;
    }
    const std::string saved = document.packageBytes();
    try {
        Package::read(saved);
    } catch (const PackageError& error) {
        std::fprintf(stderr, "the saved package does not read back: %s\n", error.what());
        std::abort();
    }
    return 0;
}
