/*
 * Turns the groups and places that numbering reports into a list of cadets and gives them their
 * document files. SelectGroups narrows the groups from OfferedGroups to those asked for, and
 * CadetsOf lists one group's cadets with the file fields still unset. PlanFiles then fills those
 * fields in place; it finds clashes only among the cadets of one call, so those whose files must
 * differ belong in the same vector.
 */
#include "roll.h"

#include <algorithm>
#include <map>
#include <utility>

#include "common/cp1251.h"
#include "generator/assignment_files.h"
#include "generator/numbering.h"
#include "platform/runtime/paths.h"
#include "roster_editor/cursanto_.h"

namespace orv::batch {

std::vector<std::uint8_t> OfferedGroups() {
    std::vector<std::uint8_t> groups;
    // The first absent group ends the run: with groups 1, 2 and 4 present, only 1 and 2 are
    // offered.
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
    // Keeps a group from being listed twice when it is asked for by name and again by number.
    const auto choose = [&](std::uint8_t g) {
        if (std::find(chosen.begin(), chosen.end(), g) == chosen.end())
            chosen.push_back(g);
    };
    for (const std::string& name : names) {
        const std::string wanted = cp1251::fromUtf8(name);
        bool found = false;
        // The search goes on after a match, so offered groups that share a name are all chosen.
        for (const std::uint8_t g : offered) {
            if (numbering::GroupName(g) == wanted) {
                found = true;
                choose(g);
            }
        }
        // Not a group's name: a group's number, 1 to 6, when that group is offered.
        if (!found && name.size() == 1 && name[0] >= '1' && name[0] <= '6') {
            const auto g = static_cast<std::uint8_t>(name[0] - '0');
            found = std::find(offered.begin(), offered.end(), g) != offered.end();
            if (found)
                choose(g);
        }
        if (!found)
            unknown.push_back(name);
    }
    // Offered groups ascend by number, so sorting restores that order whatever order the names
    // were typed in.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

std::vector<Cadet> CadetsOf(std::uint8_t g) {
    std::vector<Cadet> cadets;
    for (std::uint8_t p = 1; p <= numbering::GroupCount(g); ++p) {
        const std::string surname = numbering::Surname(g, p);
        // Skipped places leave gaps, since a cadet keeps his own place number and not his position
        // in the list.
        if (!surname.empty() && numbering::SlotOccupied(g, p))
            cadets.push_back({g, p, surname});
    }
    return cadets;
}

}  // namespace orv::batch

namespace orv::batch {

void PlanFiles(std::vector<Cadet>& cadets) {
    // Key: the file as the file system tells files apart; value: who has it.
    std::map<std::string, const Cadet*> taken;
    // Common documents go in first, with no owner. The cadets of one group repeat the same key,
    // and emplace ignores the repeats.
    for (const Cadet& cadet : cadets)
        taken.emplace(runtime::fileNameKey(assignment_files::CommonFile(cadet.group)), nullptr);
    for (Cadet& cadet : cadets) {
        cadet.file = assignment_files::IndividualFile(cadet.group, cadet.place);
        cadet.renamed = false;
        cadet.sharesWithGroup = cadet.sharesWithPlace = 0;
        // A taken key keeps its first owner, and `at` leads to him. If places 4, 17 and 20 share a
        // name, both 17 and 20 report place 4. The stored pointers stay valid because the vector
        // is not resized here.
        const auto [at, added] = taken.emplace(runtime::fileNameKey(cadet.file), &cadet);
        if (added)
            continue;
        cadet.renamed = true;
        cadet.sharesWithGroup = at->second != nullptr ? at->second->group : cadet.group;
        cadet.sharesWithPlace = at->second != nullptr ? at->second->place : 0;
        cadet.file = assignment_files::IndividualFileWithPlace(cadet.group, cadet.place);
        // The longer name is recorded too, so a later cadet whose usual file matches it is also
        // moved aside.
        taken.emplace(runtime::fileNameKey(cadet.file), &cadet);
    }
}

}  // namespace orv::batch
