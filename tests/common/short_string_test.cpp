/*
 * Checks ShortString, a text field of fixed capacity behind a length byte: what assign keeps and
 * cuts, how a damaged length is read, and how the bytes lie in memory.
 */
#include "common/short_string.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orv {
namespace {

TEST(ShortString, AssignKeepsAtMostCapacityAndLeavesTheRest) {
    ShortString<5> s("2511");
    s.assign("252");
    EXPECT_EQ(s.str(), "252");
    EXPECT_EQ(s.length, 3);
    EXPECT_EQ(s.bytes[3], '1');  // the old fourth byte stays and is written as it is
    s.assign("ABCDEFG");
    EXPECT_EQ(s.str(), "ABCDE");
}

TEST(ShortString, DamagedLengthYieldsTheWholeFieldOnly) {
    struct {
        ShortString<3> field;
        char next = 'X';
    } record;
    record.field.assign("abc");
    // 200 is beyond the capacity of 3, so str() must stop before `next`.
    record.field.length = 200;
    EXPECT_EQ(record.field.str(), "abc");
}

TEST(ShortString, LayoutIsLengthByteThenText) {
    ShortString<4> s("hi");
    unsigned char raw[5];
    std::memcpy(raw, &s, sizeof raw);
    EXPECT_EQ(raw[0], 2);
    EXPECT_EQ(raw[1], 'h');
    EXPECT_EQ(raw[2], 'i');
    // The unused part of a new field is zero.
    EXPECT_EQ(raw[3], 0);
}

}  // namespace
}  // namespace orv
