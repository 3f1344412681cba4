// The working roster and what the generator needs of it: the built-in roster and the
// two getters. The roster editor adds cursanto_file.cpp.

#include "cursanto_.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/cp1251.h"
#include "platform/runtime/paths.h"
#include "text_fam.h"

namespace orv::cursanto_ {
namespace {

// The unit read at start, when one was there.
std::optional<text_fam_unit::RosterTables> exportedRoster;

}  // namespace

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

void CopyRoster(const text_fam_unit::RosterTables& tables) {
    for (std::size_t g = 0; g < Roster.size(); ++g) {
        Roster[g].nazv.assign(tables.names[g]);
        for (std::size_t p = 0; p < Roster[g].fam.size(); ++p) {
            Roster[g].fam[p].assign(tables.surnames[g][p]);
        }
    }
}

std::string GroupName(std::uint8_t g) {
    return Roster[g - 1].nazv.str();
}

std::string Surname(std::uint8_t g, std::uint8_t p) {
    return Roster[g - 1].fam[p - 1].str();
}

bool ReadExportedRoster() {
    exportedRoster.reset();
    // Named in full in what the user is told.
    std::error_code ec;
    exportedRoster = text_fam_unit::readUnitFile(
        std::filesystem::absolute(runtime::hostPath(kExportedUnit), ec));
    return exportedRoster.has_value();
}

void StartBuiltIn() {
    if (exportedRoster) {
        CopyRoster(*exportedRoster);
    } else {
        CopyBuiltInRoster();
    }
}

}  // namespace orv::cursanto_
