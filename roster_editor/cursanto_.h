#pragma once
// The working roster: six group records, filled at module start and, in the roster
// editor, kept in the working file curso.ASM.
//
// Record grupa_ (1236 bytes): nazv string[5] at 0, then fam: 30 x string[40], place p
// at 6 + (p-1)*41. The working file is six such records, group g at (g-1)*1236.
//
// The generator links cursanto_.cpp only: the built-in roster and the two getters.
// The roster editor also links cursanto_file.cpp: the file, the setters and the rest.
// Groups are 1..6, places 1..30, rows 1..6; nothing is checked.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "common/short_string.h"
#include "roster_editor/text_fam_unit.h"

namespace orv::cursanto_ {

// Six groups of thirty places: the roster's shape everywhere in the suite.
inline constexpr int kGroups = 6;
inline constexpr int kPlaces = 30;

struct grupa_ {
    ShortString<5> nazv;
    std::array<ShortString<40>, kPlaces> fam;

    bool operator==(const grupa_&) const = default;
};
static_assert(sizeof(grupa_) == 1236);

// The working roster (module state, all zero until the module start fills it).
extern std::array<grupa_, kGroups> Roster;

// "Пустышкин П.П." (Windows-1251): a place holding exactly this is free.
std::string EmptySlotMarker();

void CopyBuiltInRoster();
// Working roster := `tables`, cut as the built-in roster is copied.
void CopyRoster(const text_fam_unit::RosterTables& tables);
std::string GroupName(std::uint8_t g);
std::string Surname(std::uint8_t g, std::uint8_t p);

// Where the roster editor exports the unit for the generator and the batch: the
// current folder, which the launchers make the same for all three programs.
inline constexpr const char* kExportedUnit = "text_fam.pas";

// Reads the unit exported into the current folder, if there is one, as the roster the
// generator starts from. Runs before any module starts, so that a unit that does not
// read ends the program before anything is shown or written: throws
// text_fam_unit::UnitError. Returns whether a unit was there.
bool ReadExportedRoster();

// Generator's module start: the roster ReadExportedRoster found, else the built-in one.
void StartBuiltIn();

// --- roster editor only (cursanto_file.cpp) ---

extern std::string RosterFilePath;  // WorkDirectory + "\curso.ASM"

void OpenRoster();  // the roster editor's module start
void FinishFile();  // its module end: releases the path
void LoadRoster();
void SaveRoster();
void SetGroupName(std::uint8_t g, const std::string& text);
void SetSurname(std::uint8_t g, std::uint8_t p, const std::string& text);
std::pair<std::string, std::string> GroupNameAndSurname(std::uint8_t g, std::uint8_t p);
std::string BuiltInSurname(std::uint8_t g, std::uint8_t p);
std::string DefaultGroupName(std::uint8_t r);

}  // namespace orv::cursanto_
