// The working roster and what the generator needs of it: the built-in roster and the
// two getters. The roster editor adds cursanto_file.cpp.

#include "cursanto_.h"

#include "common/cp1251.h"
#include "text_fam.h"

namespace orv::cursanto_ {

std::array<grupa_, kGroups> Roster{};

std::string EmptySlotMarker() {
    static const std::string marker = cp1251::fromUtf8("Пустышкин П.П.");
    return marker;
}

void CopyBuiltInRoster() {
    for (std::size_t g = 0; g < Roster.size(); ++g) {
        Roster[g].nazv.assign(text_fam::RIO5[g].str());
        for (std::size_t p = 0; p < Roster[g].fam.size(); ++p) {
            Roster[g].fam[p].assign(text_fam::RIO4[g][p].str());
        }
    }
}

std::string GroupName(std::uint8_t g) {
    return Roster[g - 1].nazv.str();
}

std::string Surname(std::uint8_t g, std::uint8_t p) {
    return Roster[g - 1].fam[p - 1].str();
}

void StartBuiltIn() {
    CopyBuiltInRoster();
}

}  // namespace orv::cursanto_
