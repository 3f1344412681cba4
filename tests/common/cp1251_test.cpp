#include "common/cp1251.h"

#include <gtest/gtest.h>

namespace orv::cp1251 {
namespace {

TEST(Cp1251, RoundTripsEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(fromUtf8(toUtf8(all)), all);
    EXPECT_EQ(fromUtf16(toUtf16(all)), all);
}

TEST(Cp1251, Cyrillic) {
    EXPECT_EQ(toUtf8("\xCF\xF3\xF1\xF2\xFB\xF8\xEA\xE8\xED"), "Пустышкин");
    EXPECT_EQ(fromUtf8("Ёё№"), "\xA8\xB8\xB9");
}

TEST(Cp1251, UnmappableBecomesQuestionMark) {
    struct Case {
        const char* utf8;
        const char* expected;
    } cases[] = {
        {"日本", "??"},  // no Windows-1251 form
        {"a\xFF"
         "b",
         "a?b"},                  // malformed lead byte
        {"\xD0", "?"},            // truncated sequence
        {"a\300\257b", "a??b"},   // an overlong "/" ("a\xC0\xAFb") is no "/"
        {"\xED\xA0\x80", "???"},  // a surrogate
        {"😀x", "?x"},             // outside the basic plane
    };
    for (const auto& c : cases) EXPECT_EQ(fromUtf8(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace orv::cp1251
