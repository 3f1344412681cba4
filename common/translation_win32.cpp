// The catalogs compiled into the program, chosen by the user's interface language, or,
// as GNU gettext does on Windows, by the locale variables where they are set (LC_ALL,
// LC_MESSAGES, LANG, then the list in LANGUAGE; under Wine, those of the Unix side).
// A catalog is msgfmt's binary form (.mo): a header of 32-bit little-endian words
// (magic 0x950412de, revision, count N, offset of the original texts' table, offset of
// the translations' table), each table N pairs of (length, offset) of a text ending in
// a zero byte.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "common/catalogs.h"
#include "translation.h"

namespace orv {
namespace {

using Catalog = std::unordered_map<std::string_view, const char*>;

std::uint32_t word(std::string_view bytes, std::size_t offset) {
    if (offset + 4 > bytes.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A text of the table at `table`, entry k; empty when it lies outside the catalog.
std::string_view entry(std::string_view bytes, std::uint32_t table, std::uint32_t k) {
    const std::uint32_t length = word(bytes, table + 8 * std::size_t{k});
    const std::uint32_t offset = word(bytes, table + 8 * std::size_t{k} + 4);
    if (offset >= bytes.size() || length >= bytes.size() - offset)
        return {};
    return bytes.substr(offset, length);
}

Catalog parse(std::string_view bytes) {
    Catalog catalog;
    if (word(bytes, 0) != 0x950412de)
        return catalog;
    const std::uint32_t count = word(bytes, 8);
    const std::uint32_t originals = word(bytes, 12);
    const std::uint32_t translations = word(bytes, 16);
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::string_view english = entry(bytes, originals, k);
        const std::string_view translated = entry(bytes, translations, k);
        // The header (empty original) and empty translations are no translation.
        if (!english.empty() && !translated.empty())
            catalog.emplace(english, translated.data());
    }
    return catalog;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "ru" of "ru_RU.UTF-8", "ru-RU" or "ru".
std::string languageOf(std::string_view locale) {
    return std::string(locale.substr(0, locale.find_first_of("_-.@")));
}

// The interface language: "ru" for a Russian one, whatever the country.
std::string interfaceLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                         LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return {};
    std::string locale;
    for (const wchar_t* c = name; *c != L'\0'; ++c) locale += static_cast<char>(*c);
    return languageOf(locale);
}

std::string_view embedded(const std::string& name) {
    for (const catalogs::Catalog& catalog : catalogs::embeddedCatalogs()) {
        if (catalog.name == name)
            return catalog.bytes;
    }
    return {};
}

// The catalog of the user's language; none for English.
std::string_view userCatalogBytes() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(name);
        if (!locale.empty())
            break;
    }
    if (locale.empty())
        return embedded(interfaceLanguage() + ".mo");
    const std::string language = languageOf(locale);
    if (language == "C" || language == "POSIX")
        return {};
    const std::string list = environment("LANGUAGE");
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string_view bytes =
            embedded(languageOf(std::string_view(list).substr(start, end - start)) + ".mo");
        if (!bytes.empty())
            return bytes;
        start = end + 1;
    }
    return embedded(language + ".mo");
}

const Catalog& userCatalog() {
    static const Catalog catalog = parse(userCatalogBytes());
    return catalog;
}

}  // namespace

std::string catalogFolder() {
    return {};
}

CatalogFolderOverride::CatalogFolderOverride(const std::string&) {}

CatalogFolderOverride::~CatalogFolderOverride() = default;

const char* tr(const char* english) {
    const Catalog& catalog = userCatalog();
    const auto found = catalog.find(english);
    return found != catalog.end() ? found->second : english;
}

}  // namespace orv
