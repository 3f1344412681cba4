// The C library's message lookup. The catalogs lie where the programs are, as their
// templates do: an install into any prefix (P/lib/orvenda/<program folder>) finds them
// in P/share/locale, the build tree (stage/<program folder>) in stage/locale.
#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

#include "translation.h"

namespace orv {
namespace {

constexpr char kDomain[] = "orvenda";

std::string& overriddenFolder() {
    static std::string folder;
    return folder;
}

// The folder the domain was bound to; rebound when a test changes it.
std::string& boundFolder() {
    static std::string folder;
    return folder;
}

void bindDomain() {
    static const bool started = [] {
        // Only the messages follow the user's locale: numbers and times the programs
        // write are the same in every language. The toolkit may set the rest itself.
        std::setlocale(LC_MESSAGES, "");
        bind_textdomain_codeset(kDomain, "UTF-8");
        return true;
    }();
    (void)started;
    const std::string folder = catalogFolder();
    if (folder != boundFolder()) {
        bindtextdomain(kDomain, folder.empty() ? "/nonexistent" : folder.c_str());
        boundFolder() = folder;
    }
}

}  // namespace

std::string catalogFolder() {
    if (!overriddenFolder().empty())
        return overriddenFolder();
    // The program file stays where it is while it runs: looked for once.
    static const std::string found = [] {
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec)
            return std::string();
        const std::filesystem::path folder = program.parent_path();
        for (const std::filesystem::path& candidate :
             {folder / "../../../share/locale", folder / "../locale"}) {
            if (std::filesystem::is_directory(candidate, ec))
                return candidate.lexically_normal().string();
        }
        return std::string();
    }();
    return found;
}

CatalogFolderOverride::CatalogFolderOverride(const std::string& folder)
    : previous_(overriddenFolder()) {
    overriddenFolder() = folder;
}

CatalogFolderOverride::~CatalogFolderOverride() {
    overriddenFolder() = previous_;
}

const char* tr(const char* english) {
    bindDomain();
    return dgettext(kDomain, english);
}

}  // namespace orv
