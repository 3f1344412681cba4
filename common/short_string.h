#pragma once
// ShortString<N>: the fixed-capacity text field every record of the suite is built of.
//
// Byte layout (N + 1 bytes, no padding):
//   byte 0        length of the text, 0..N
//   bytes 1..N    the text, Windows-1251; bytes past the length are not significant
//                 but are kept and written exactly as they are.
// Assigning keeps at most N characters and touches only the length byte and the
// bytes it copies, so leftovers of an earlier, longer text stay in place.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orv {

template <std::size_t N>
struct ShortString {
    static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");
    static constexpr std::size_t capacity = N;

    std::uint8_t length = 0;
    std::array<char, N> bytes{};

    ShortString() = default;
    ShortString(std::string_view text) {
        assign(text);
    }  // NOLINT: a text converts as in the run time

    // The text; a damaged length byte above N yields all N bytes and never more.
    std::string str() const { return std::string(bytes.data(), std::min<std::size_t>(length, N)); }

    void assign(std::string_view text) {
        const std::size_t n = std::min(text.size(), N);
        length = static_cast<std::uint8_t>(n);
        std::memcpy(bytes.data(), text.data(), n);
    }

    bool operator==(const ShortString&) const = default;
};

static_assert(sizeof(ShortString<5>) == 6 && sizeof(ShortString<100>) == 101);

}  // namespace orv
