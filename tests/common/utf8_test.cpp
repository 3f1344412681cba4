#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::utf8 {
namespace {

struct Step {
    bool valid;
    char32_t code;
    std::size_t length;
    bool operator==(const Step&) const = default;
};

// The steps a reader takes through `text`, one sequence or malformed stretch at a time.
std::vector<Step> steps(std::string_view text) {
    std::vector<Step> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded next = decode(text, pos);
        out.push_back({next.valid, next.valid ? next.code : 0, next.length});
        pos += next.length;
    }
    return out;
}

constexpr Step ok(char32_t code, std::size_t length) {
    return {true, code, length};
}
constexpr Step bad(std::size_t length) {
    return {false, 0, length};
}

TEST(Utf8, DecodesShortestFormsAndRejectsTheRest) {
    struct Case {
        std::string text;
        std::vector<Step> expected;
    } cases[] = {
        {"a/", {ok('a', 1), ok('/', 1)}},
        {"\xD0\x96", {ok(0x0416, 2)}},            // Ж
        {"\xE2\x82\xAC", {ok(0x20AC, 3)}},        // €
        {"\xF0\x9F\x98\x80", {ok(0x1F600, 4)}},   // 😀
        {"\xF4\x8F\xBF\xBF", {ok(0x10FFFF, 4)}},  // the last code point
        {"\xED\x9F\xBF", {ok(0xD7FF, 3)}},        // just below the surrogates
        // Overlong forms of "/": C0 and C1 never lead, E0 and F0 need a larger second byte.
        {"a\300\257b", {ok('a', 1), bad(1), bad(1), ok('b', 1)}},  // "a\xC0\xAFb"
        {"\xE0\x80\xAF", {bad(1), bad(1), bad(1)}},
        {"\xF0\x80\x80\xAF", {bad(1), bad(1), bad(1), bad(1)}},
        {"\xED\xA0\x80", {bad(1), bad(1), bad(1)}},              // a surrogate
        {"\xF4\x90\x80\x80", {bad(1), bad(1), bad(1), bad(1)}},  // above U+10FFFF
        {"\xF5\x80", {bad(1), bad(1)}},                          // no such lead byte
        {"\x80x", {bad(1), ok('x', 1)}},                         // a continuation alone
        // Cut sequences: one stretch each, up to where the sequence broke off.
        {"\xE2\x82x", {bad(2), ok('x', 1)}},
        {"\xF0\x9F\x98", {bad(3)}},
        {"\xD0", {bad(1)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steps(c.text), c.expected) << testing::PrintToString(c.text);
}

TEST(Utf8, ValidTextHasNoMalformedStretch) {
    EXPECT_TRUE(valid(""));
    EXPECT_TRUE(valid("REGEDIT4 \xD0\x96\xF0\x9F\x98\x80"));
    EXPECT_FALSE(valid("a\300\257b"));
    EXPECT_FALSE(valid("ok\xE2\x82"));
}

// Each length's first and last code point: the bytes the standard gives, which decode
// back to the same code point.
TEST(Utf8, EncodesEachCodePointInItsShortestForm) {
    const struct {
        char32_t code;
        std::string bytes;
    } cases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x0416, "\xD0\x96"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        char out[4];
        const std::string bytes(out, encode(c.code, out));
        EXPECT_EQ(bytes, c.bytes) << static_cast<unsigned>(c.code);
        EXPECT_EQ(steps(bytes), std::vector<Step>{ok(c.code, bytes.size())});
    }
}

}  // namespace
}  // namespace orv::utf8
