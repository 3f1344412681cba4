/*
 * Converts between Windows-1251 and Unicode through one pair of helpers, decode and encode, which
 * work on single characters. The public functions loop over the text and leave every mapping
 * decision to that pair, so a change to kHigh affects both directions at once.
 */
#include "cp1251.h"

#include <array>
#include <cstdint>

#include "utf8.h"

namespace orv::cp1251 {
namespace {

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
// 0x98 is unassigned in Windows-1251 and maps to U+0098, as Windows maps it.
// clang-format off
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
// clang-format on

char16_t decode(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    // For example, 0xE0 gives 0x0410 + 0x20 = U+0430.
    if (byte >= 0xC0)
        return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return kHigh[byte - 0x80];
}

char encode(char32_t cp) {
    if (cp < 0x80)
        return static_cast<char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<char>(0xC0 + (cp - 0x0410));
    // Reached only by characters outside ASCII and the main Cyrillic block. U+2116 is found at
    // index 57 and becomes 0x80 + 57 = 0xB9.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

std::string toUtf8(std::string_view text) {
    // Written in place: a byte gives at most three.
    std::string out(text.size() * 3, '\0');
    char* end = out.data();
    for (unsigned char byte : text) end = utf8::encode(decode(byte), end);
    // Cuts off the unused tail: an ASCII byte fills one of its three places, while 0x80 (U+20AC)
    // needs all three.
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

std::string fromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const utf8::Decoded next = utf8::decode(text, pos);
        out += next.valid ? encode(next.code) : '?';
        // The decoder's length also moves past malformed input, so each sequence it reports as
        // invalid costs one "?".
        pos += next.length;
    }
    return out;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (unsigned char byte : text) out += decode(byte);
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size())
            ++i;  // a pair has no 1251 form
        // For a pair, cp still holds the first half, so D83D DE00 adds a single "?". A lone second
        // half also ends up here.
        out += (cp >= 0xD800 && cp <= 0xDFFF) ? '?' : encode(cp);
    }
    return out;
}

}  // namespace orv::cp1251
