#pragma once
// FNV-1a, 64 bits: a fast checksum that stays the same from run to run and system to
// system, for the save journal's check and for short stable names made from a text.

#include <cstdint>
#include <string_view>

namespace orv {

constexpr std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace orv
