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
    std::string surname;  // Windows-1251
};

// The groups the selection window offers: the leading run of present groups. With
// group 1 absent the window still lists group 1's places, so group 1 alone.
// Needs numbering::ScanOccupancy() first.
std::vector<std::uint8_t> OfferedGroups();

// The offered groups named `names` (UTF-8, as typed), in the order offered; all of
// them when `names` is empty. A name no offered group has is put in `unknown`.
std::vector<std::uint8_t> SelectGroups(const std::vector<std::string>& names,
                                       std::vector<std::string>& unknown);

// Places 1..GroupCount(g) of group g whose surname is neither empty nor the empty-slot
// marker.
std::vector<Cadet> CadetsOf(std::uint8_t g);

}  // namespace orv::batch
