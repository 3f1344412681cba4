#pragma once
// The generator's selection state and the occupancy of the groups.
// A cadet number n (1..180) is (group - 1) * 30 + place.

#include <cstdint>
#include <string>

namespace orv::numbering {

extern std::uint8_t SelectedCadetNumber;
extern std::uint8_t SelectedGroup;
extern std::uint8_t SelectedPlace;

void SetCadetNumber(std::uint8_t n);  // also derives SelectedGroup and SelectedPlace
std::uint8_t GetCadetNumber();
// SelectedGroup and SelectedPlace derived again from SelectedCadetNumber.
void DeriveGroupAndPlace();

// The number of the cadet at place p of group g.
std::uint8_t CadetNumber(std::uint8_t g, std::uint8_t p);

// True when the surname differs from the empty-slot marker, byte for byte.
bool SlotOccupied(std::uint8_t g, std::uint8_t p);
void ScanOccupancy();
std::uint8_t GroupPresent(std::uint8_t g);
std::uint8_t GroupCount(std::uint8_t g);

// The working roster's getters, offered unchanged to the selection window.
std::string GroupName(std::uint8_t g);
std::string Surname(std::uint8_t g, std::uint8_t p);

}  // namespace orv::numbering
