#pragma once
// The group load table: the load of each group's control object, in per cent of the
// nominal, as the individual assignment's "nagruzka" bookmark shows it.

#include <cstdint>
#include <string>

namespace orv::nagruzka {

// The load of group g (1..6): "50", "80", "70", "90", "100", "40".
std::string GroupLoad(std::uint8_t g);

}  // namespace orv::nagruzka
