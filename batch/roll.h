#pragma once
// Whom the batch serves: the groups the generator's selection window offers, and in
// each the places it lists that hold a surname.

#include <cstdint>
#include <string>
#include <vector>

namespace orv::batch {

struct Cadet {
    std::uint8_t group;
    std::uint8_t place;
    std::string surname;    // Windows-1251
    std::string file = {};  // DOS path of his document, once PlanFiles has run
    // His usual file was taken, so his place was added to its name. It was taken by
    // the cadet at sharesWithPlace of sharesWithGroup, or (place 0) by the group's
    // common document.
    bool renamed = false;
    std::uint8_t sharesWithGroup = 0;
    std::uint8_t sharesWithPlace = 0;
};

// The groups the selection window offers: the leading run of present groups. With
// group 1 absent the window still lists group 1's places, so group 1 alone.
// Needs numbering::ScanOccupancy() first.
std::vector<std::uint8_t> OfferedGroups();

// The offered groups named `names` (UTF-8, as typed), in the order offered; all of
// them when `names` is empty. A name no offered group has, when it is no offered
// group's number (1 to 6) either, is put in `unknown`.
std::vector<std::uint8_t> SelectGroups(const std::vector<std::string>& names,
                                       std::vector<std::string>& unknown);

// Places 1..GroupCount(g) of group g whose surname is neither empty nor the empty-slot
// marker.
std::vector<Cadet> CadetsOf(std::uint8_t g);

// Gives every cadet the file his document goes to, so that no two share one: the same
// surname in a group, or two names that become one file name (made safe, and
// case-blind where the file system is). The first keeps the usual name; each later
// one gets his place added, "Иванов А.А. (17).doc". The group's common document's
// name counts as taken.
void PlanFiles(std::vector<Cadet>& cadets);

}  // namespace orv::batch
