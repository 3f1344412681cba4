#pragma once
// UTF-8 for the tree: strict decoding, the one decoder, and the one encoder. A code point must take
// its shortest form; surrogates (U+D800..U+DFFF), code points above U+10FFFF and sequences cut
// short are malformed. A malformed stretch is as long as the longest start of a well-formed
// sequence it holds, and at least one byte, so each stands for one replacement
// character ("\xC0\xAF", an overlong "/", is two: C0 never starts a sequence).

#include <cstddef>
#include <string_view>

namespace orv::utf8 {

struct Decoded {
    bool valid;
    char32_t code;       // when valid
    std::size_t length;  // the sequence's bytes, or the malformed stretch's
};

// The sequence starting at `pos`, which lies within `text`.
Decoded decode(std::string_view text, std::size_t pos);

bool valid(std::string_view text);

// Writes the UTF-8 form of `code` (a Unicode scalar value) at `out`, at most four bytes;
// returns the end of what it wrote.
char* encode(char32_t code, char* out);

}  // namespace orv::utf8
