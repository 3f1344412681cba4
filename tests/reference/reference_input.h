#pragma once
// The input of the reference documents: the Linux build makes the generator's two
// documents for one cadet and the table editor's print-out from it with its built-in
// document server (reference_assignments, reference_print_out), and the Windows build's
// tests make the same through COM and compare. Texts are Windows-1251, as the programs
// hold them.

#include <string>
#include <string_view>
#include <vector>

#include "common/cp1251.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"
#include "tests/workspace/table_file.h"

namespace orv::reference {

// Group 5, place 3: a surname with initials (two full stops before the extension) and a
// group of the three-character load.
inline constexpr int kGroup = 5;
inline constexpr int kPlace = 3;
inline constexpr int kCadetNumber = (kGroup - 1) * 30 + kPlace;
inline constexpr std::string_view kGroupName = "ВИ-51";  // UTF-8
inline constexpr std::string_view kSurname = "Петров П.П.";

inline std::string ansi(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

// Variant k: Cyrillic texts, a comma in the regulator's (an extra piece in the print-out).
inline tapes::variant_ Variant(int k) {
    const std::string n = std::to_string(k);
    return table_file::variantOf("объект " + n, "регулятор, " + n, "величины " + n);
}

// The table file of the thirty variants.
inline std::string TableFile() {
    std::vector<tapes::variant_> variants;
    for (int k = 1; k <= 30; ++k) variants.push_back(Variant(k));
    return table_file::tableFileOf(variants);
}

// The built-in roster with the cadet's group and surname.
inline void FillRoster() {
    cursanto_::StartBuiltIn();
    cursanto_::Roster[kGroup - 1].nazv.assign(ansi(kGroupName));
    cursanto_::Roster[kGroup - 1].fam[kPlace - 1].assign(ansi(kSurname));
}

}  // namespace orv::reference
