/*
 * Looks up a group's load in a fixed table held in group order.
 */
#include "nagruzka.h"

#include <array>

#include "roster_editor/cursanto_.h"

namespace orv::nagruzka {
namespace {

constexpr std::array<const char*, cursanto_::kGroups> Loads = {"50", "80", "70", "90", "100", "40"};

}  // namespace

std::string GroupLoad(std::uint8_t g) {
    // Unchecked: g starts at 1.
    return Loads[g - 1];
}

}  // namespace orv::nagruzka
