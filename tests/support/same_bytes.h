#pragma once
// SameBytes(actual, expected): compares two byte strings and, when they differ,
// reports the sizes and the first differing offset instead of printing both whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace orv::test {

inline testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return testing::AssertionSuccess();
    const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const std::size_t at = static_cast<std::size_t>(diff.first - actual.begin());
    auto byteAt = [](const std::string& s, std::size_t i) {
        if (i >= s.size())
            return std::string("end");
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned char>(s[i]));
        return std::string(text);
    };
    return testing::AssertionFailure()
           << actual.size() << " bytes where " << expected.size() << " were expected; first "
           << "difference at offset " << at << ": " << byteAt(actual, at) << " instead of "
           << byteAt(expected, at);
}

}  // namespace orv::test
