#pragma once
// The suite's own texts in the user's language. They are written in English in the
// sources and looked up in the message catalogs of the domain "orvenda": on Linux by
// the C library (the user's LANGUAGE, LC_ALL, LC_MESSAGES, LANG; English in the C
// locale), with the catalogs found beside the installed programs; on Windows in the
// catalogs compiled into the program, by the user's interface language (or by those
// variables where they are set, as GNU gettext does there). Texts the
// programs must write byte for byte (captions, labels, the run time's reports) never
// come through here.
//
// tr() marks a text for the catalogs and translates it; N_() only marks it, for a table
// whose entries are translated where they are used. Both are xgettext's keywords.

#include <initializer_list>
#include <string>
#include <string_view>

#define N_(english) english

namespace orv {

// `english` in the user's language, UTF-8. The result lives as long as the program.
const char* tr(const char* english);

// The same in Windows-1251, for texts the core and the automation carry.
std::string tr1251(const char* english);

// `pattern` with each "%s" replaced by the next of `args` and "%%" by "%". A
// translation keeps the "%s" of its English text, in order (the build checks it).
std::string format(std::string_view pattern, std::initializer_list<std::string_view> args);

// The folder holding the catalogs as <language>/LC_MESSAGES/orvenda.mo (Linux; a path
// of this system): beside an installed program, or staged in the build tree. Empty when
// none is there.
std::string catalogFolder();

// Makes the lookup use the catalogs in `folder` until destroyed (tests only).
class CatalogFolderOverride {
public:
    explicit CatalogFolderOverride(const std::string& folder);
    ~CatalogFolderOverride();
    CatalogFolderOverride(const CatalogFolderOverride&) = delete;
    CatalogFolderOverride& operator=(const CatalogFolderOverride&) = delete;

private:
    std::string previous_;
};

}  // namespace orv
