/*
 * Turns the bytes of a template in another format into .docx bytes, trying the user's cache folder
 * before LibreOffice. The cache path comes from the bytes alone, so a later call finds an earlier
 * result with no state held in memory. Without a readable copy, the bytes go through a working
 * folder to LibreOffice, and the result is read back, stored if possible and returned.
 */
#include "converted_templates.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "atomic_file.h"
#include "common/cp1251.h"
#include "common/fnv1a.h"
#include "common/translation.h"
#include "host_file.h"
#include "package.h"
#include "platform/runtime/libreoffice.h"
#include "zip_writer.h"

namespace orv::word {
namespace {

namespace fs = std::filesystem;

// The content's name: two checksums of different kinds and the length, so two
// templates that differ are never taken for one another.
std::string contentKey(std::string_view bytes) {
    char key[64];
    // At most 16 + 1 + 8 + 1 + 20 = 46 characters and the terminator, so 64 hold it uncut.
    std::snprintf(
        key, sizeof key, "%016llx-%08x-%llu", static_cast<unsigned long long>(fnv1a(bytes)),
        static_cast<unsigned>(crc32Of(bytes)), static_cast<unsigned long long>(bytes.size()));
    return key;
}

std::string howToConvert() {
    return tr1251("open it in a word processor and save it as a Word document (.docx)");
}

}  // namespace

fs::path convertedCopyPath(std::string_view bytes) {
    const fs::path cache = userCacheFolder();
    // Joined to an empty path, the rest would be relative and land in the current directory.
    if (cache.empty())
        return {};
    return cache / "orvenda" / "templates" / (contentKey(bytes) + ".docx");
}

std::string convertedTemplate(std::string_view bytes, TemplateFormat format) {
    const fs::path kept = convertedCopyPath(bytes);
    if (!kept.empty()) {
        try {
            return readWholeFile(kept);
        } catch (const std::system_error&) {
            // Not made yet, or gone since: made now.
        }
    }
    const std::string what = orv::format(tr1251("it is %s, not a .docx package"),
                                         {cp1251::fromUtf8(formatName(format))});
    const fs::path libreOffice = runtime::findLibreOffice();
    if (libreOffice.empty()) {
        throw PackageError(
            orv::format(tr1251("%s, and LibreOffice, which converts such documents, is "
                               "not installed: install LibreOffice, or %s"),
                        {what, howToConvert()}));
    }
    std::string converted;
    try {
        // Declared inside the try, so a standard exception from making the folder also ends as a
        // PackageError.
        const runtime::PrivateFolder work("orvenda-template-");
        const fs::path source = work.path() / "template";
        writeFileAtomically(source, std::string(bytes));
        const std::vector<runtime::Converted> made =
            runtime::convertWithLibreOffice(libreOffice, {source}, "docx:MS Word 2007 XML", ".docx",
                                            conversionExtension(format), work.path());
        // One source went in, so the first result is its own; the failure text thrown here reaches
        // the handler below, which wraps it.
        if (made.front().file.empty())
            throw std::runtime_error(made.front().failure);
        converted = readWholeFile(made.front().file);
    } catch (const std::exception& error) {
        throw PackageError(orv::format(tr1251("%s, and LibreOffice could not convert it (%s): %s"),
                                       {what, cp1251::fromUtf8(error.what()), howToConvert()}));
    }
    if (!kept.empty()) {
        // A copy that cannot be kept is made again next time; this pick has it all the same.
        std::error_code ec;
        // The error code is ignored: without the folder the write below fails, and that is
        // tolerated.
        fs::create_directories(kept.parent_path(), ec);
        try {
            writeFileAtomically(kept, converted);
        } catch (const WriteError&) {
        }
    }
    return converted;
}

}  // namespace orv::word
