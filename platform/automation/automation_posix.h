#pragma once
// How the POSIX object system picks "Word.Application" (automation_posix.cpp).

#include <string_view>

#include "platform_automation.h"

namespace orv::ole {

// Where Debian installs the office the LibreOffice plugin drives.
inline constexpr const char* kOfficeProgramFolder = "/usr/lib/libreoffice/program";

enum class WordChoice { BuiltIn, LibreOffice, Absent };

// The choice for ORVENDA_WORD's `setting` (empty when unset; an unknown value counts as
// unset), what the program wants, and the machine.
WordChoice chooseWord(std::string_view setting, WordProcessor wanted, bool officeScreen,
                      bool display);

}  // namespace orv::ole
