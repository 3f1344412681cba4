/*
 * Converts between UTF-8 bytes and code points, one sequence at a time. decode() reports a
 * malformed stretch with its length instead of failing, so a caller can step over it and go on;
 * valid() stops at the first one. encode() does not check its argument.
 */
#include "utf8.h"

namespace orv::utf8 {

Decoded decode(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return {true, lead, 1};
    // The length a lead byte announces, and the range its second byte must lie in to
    // keep the sequence short, below U+110000 and off the surrogates.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 A0 80 is U+0800, the first code point needing three bytes; ED 9F BF is U+D7FF, the
        // last before the surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {false, 0, 1};
    }
    // The mask keeps the lead byte's payload: 0x0F for three bytes. E2 82 AC gives 2, then 0x82,
    // then 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        // Only the bytes accepted so far are counted: E2 82 41 yields length 2, and decoding
        // resumes at 41.
        if (pos + i >= text.size() || byte(pos + i) < low || byte(pos + i) > high)
            return {false, 0, i};
        code = code << 6 | (byte(pos + i) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {true, code, length};
}

bool valid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded next = decode(text, pos);
        if (!next.valid)
            return false;
        pos += next.length;
    }
    return true;
}

char* encode(char32_t code, char* out) {
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace orv::utf8
