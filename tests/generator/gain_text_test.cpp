/*
 * Checks FormatGainText against exact strings, first over a table of ordinary, extreme and
 * non-finite long doubles, then under a locale with a decimal comma. Both tests compare whole
 * texts, so the padding, the sign column and the four-digit exponent count as much as the digits.
 */
#include "generator/gain_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <limits>

#include "tests/support/test_support.h"

namespace orv::reestr_ {
namespace {

TEST(FormatGainText, ScientificIn23Characters) {
    constexpr long double kInf = std::numeric_limits<long double>::infinity();
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {1.0L, " 1.00000000000000E+0000"},
        {3.0L, " 3.00000000000000E+0000"},
        {0.0L, " 0.00000000000000E+0000"},
        {-0.0L, " 0.00000000000000E+0000"},
        {0.5L, " 5.00000000000000E-0001"},
        {-2.5L, "-2.50000000000000E+0000"},
        {-1e-5L, "-1.00000000000000E-0005"},
        {1.0L / 3, " 3.33333333333333E-0001"},
        {2.0L / 3, " 6.66666666666667E-0001"},
        {123456789012345678.0L, " 1.23456789012346E+0017"},
        // Rounding to 15 digits carries into the exponent.
        {9.999999999999999L, " 1.00000000000000E+0001"},
        {0.99999999999999999L, " 1.00000000000000E+0000"},
        {-0.0009999999999999999L, "-1.00000000000000E-0003"},
        {-0.000999999999999999L, "-9.99999999999999E-0004"},  // 15 nines stay
        {9.99999999999999e-100L, " 9.99999999999999E-0100"},
        {1e300L, " 1.00000000000000E+0300"},
        {DBL_MAX, " 1.79769313486232E+0308"},
        {DBL_TRUE_MIN, " 4.94065645841247E-0324"},
        {LDBL_MAX, " 1.18973149535723E+4932"},
        {-LDBL_TRUE_MIN, "-3.64519953188247E-4951"},
        {std::numeric_limits<long double>::quiet_NaN(), "                    Nan"},
        {kInf, "                   +Inf"},
        {-kInf, "                   -Inf"},
    };
    for (const auto& c : cases) {
        // The checks below don't stop the loop, so one run reports each value that fails.
        const std::string text = FormatGainText(c.value);
        EXPECT_EQ(text, c.text) << static_cast<double>(c.value);
        // Sign or blank, digit, point, 14 decimals, E, exponent sign and four exponent digits:
        // 1+1+1+14+1+1+4 = 23. Nan and the infinities are padded on the left to the same width.
        EXPECT_EQ(text.size(), 23u);
    }
}

// A toolkit sets the user's locale, whose numbers have a decimal comma: the text stays.
TEST(FormatGainText, TheSameInARussianLocale) {
    const test::RussianLocale russian;
    // Without the locale the checks below would pass and prove nothing, so the test stops here.
    ASSERT_TRUE(russian.ok());
    char printed[16];
    // snprintf takes its decimal separator from the C locale, which makes it a probe independent
    // of FormatGainText.
    std::snprintf(printed, sizeof printed, "%.1f", 3.0);
    ASSERT_STREQ(printed, "3,0");  // the locale is in force
    EXPECT_EQ(FormatGainText(1.0L), " 1.00000000000000E+0000");
    EXPECT_EQ(FormatGainText(3.0L), " 3.00000000000000E+0000");
    EXPECT_EQ(FormatGainText(0.5L), " 5.00000000000000E-0001");
    EXPECT_EQ(FormatGainText(-2.0L / 3), "-6.66666666666667E-0001");
}

}  // namespace
}  // namespace orv::reestr_
