/*
 * Holds the picked cadet as one number with the group and place derived from it, and a snapshot of
 * how the roster's groups are filled. The flags and counts are zero until ScanOccupancy runs, and
 * later roster changes show only after another scan.
 */
#include "numbering.h"

#include <array>

#include "roster_editor/cursanto_.h"

namespace orv::numbering {
namespace {

using cursanto_::kPlaces;

std::array<std::uint8_t, cursanto_::kGroups> groupPresent{};
std::array<std::uint8_t, cursanto_::kGroups> groupCount{};

}  // namespace

std::uint8_t SelectedCadetNumber = 0;
std::uint8_t SelectedGroup = 0;
std::uint8_t SelectedPlace = 0;

void SetCadetNumber(std::uint8_t n) {
    SelectedCadetNumber = n;
    DeriveGroupAndPlace();
}

void DeriveGroupAndPlace() {
    const int n = SelectedCadetNumber;
    // Subtracting 1 first keeps place 30 in its own group: 30 gives group 1, place 30, and 31
    // gives group 2, place 1. The initial 0 gives group 1, place 0.
    SelectedGroup = static_cast<std::uint8_t>((n - 1) / kPlaces + 1);
    SelectedPlace = static_cast<std::uint8_t>(n - (SelectedGroup - 1) * kPlaces);
}

std::uint8_t CadetNumber(std::uint8_t g, std::uint8_t p) {
    return static_cast<std::uint8_t>((g - 1) * kPlaces + p);
}

std::uint8_t GetCadetNumber() {
    return SelectedCadetNumber;
}

bool SlotOccupied(std::uint8_t g, std::uint8_t p) {
    return cursanto_::Surname(g, p) != cursanto_::EmptySlotMarker();
}

void ScanOccupancy() {
    for (std::uint8_t g = 1; g <= groupPresent.size(); ++g) {
        groupPresent[g - 1] = 1;
        groupCount[g - 1] = kPlaces;
        // Place 1 alone decides whether the group counts as present.
        if (!SlotOccupied(g, 1))
            groupPresent[g - 1] = 0;
        // The last occupied place among 2..30; a group with none there keeps 30.
        for (std::uint8_t p = 2; p <= kPlaces; ++p) {
            // Gaps do not stop the count: with places 1, 2 and 5 occupied it ends at 5.
            if (SlotOccupied(g, p))
                groupCount[g - 1] = p;
        }
    }
}

std::uint8_t GroupPresent(std::uint8_t g) {
    return groupPresent[g - 1];
}

std::uint8_t GroupCount(std::uint8_t g) {
    return groupCount[g - 1];
}

std::string GroupName(std::uint8_t g) {
    return cursanto_::GroupName(g);
}

std::string Surname(std::uint8_t g, std::uint8_t p) {
    return cursanto_::Surname(g, p);
}

}  // namespace orv::numbering
