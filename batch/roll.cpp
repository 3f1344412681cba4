/*
 * Turns the numbering tables into work lists: SelectGroups narrows what OfferedGroups returns, and
 * CadetsOf expands one group number into its cadets. Nothing is kept between calls, so each reads
 * the tables afresh.
 */
#include "roll.h"

#include <algorithm>

#include "common/cp1251.h"
#include "generator/numbering.h"
#include "roster_editor/cursanto_.h"

namespace orv::batch {

std::vector<std::uint8_t> OfferedGroups() {
    std::vector<std::uint8_t> groups;
    // Stops at the first gap: with groups 1, 2 and 4 present, only 1 and 2 are offered.
    for (std::uint8_t g = 1; g <= cursanto_::kGroups && numbering::GroupPresent(g) == 1; ++g)
        groups.push_back(g);
    if (groups.empty())
        groups.push_back(1);
    return groups;
}

std::vector<std::uint8_t> SelectGroups(const std::vector<std::string>& names,
                                       std::vector<std::string>& unknown) {
    const std::vector<std::uint8_t> offered = OfferedGroups();
    if (names.empty())
        return offered;
    std::vector<std::uint8_t> chosen;
    for (const std::string& name : names) {
        // Group names are compared byte for byte in Windows-1251, so case and spaces must match.
        const std::string wanted = cp1251::fromUtf8(name);
        bool found = false;
        for (const std::uint8_t g : offered) {
            if (numbering::GroupName(g) == wanted) {
                found = true;
                // A name typed twice selects its group once.
                if (std::find(chosen.begin(), chosen.end(), g) == chosen.end())
                    chosen.push_back(g);
            }
        }
        if (!found)
            unknown.push_back(name);
    }
    // Offered numbers ascend, so sorting restores their order whatever order the names were typed
    // in.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

std::vector<Cadet> CadetsOf(std::uint8_t g) {
    std::vector<Cadet> cadets;
    for (std::uint8_t p = 1; p <= numbering::GroupCount(g); ++p) {
        const std::string surname = numbering::Surname(g, p);
        if (!surname.empty() && numbering::SlotOccupied(g, p))
            cadets.push_back({g, p, surname});
    }
    return cadets;
}

}  // namespace orv::batch
