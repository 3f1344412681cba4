/*
 * Lets printf do the rounding, then takes its output apart and rebuilds it with a fixed sign
 * position and a four-digit exponent.
 */
#include "gain_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orv::reestr_ {
namespace {

constexpr int kWidth = 23;

std::string rightAligned(const std::string& text) {
    // The text may not be longer than kWidth, since the unsigned difference would wrap.
    return std::string(kWidth - text.size(), ' ') + text;
}

}  // namespace

std::string FormatGainText(long double value) {
    if (std::isnan(value))
        return rightAligned("Nan");
    if (std::isinf(value))
        return rightAligned(value > 0 ? "+Inf" : "-Inf");
    // printf rounds the decimal digits correctly, carrying into the exponent
    // (9.999999999999999 becomes 1.00000000000000e+01).
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.14Le", std::fabs(value));
    const char* e = std::strchr(digits, 'e');
    const long exponent = std::strtol(e + 1, nullptr, 10);
    char text[kWidth + 8];
    // 0.5 arrives as "5.00000000000000e-01": 16 characters before the "e" and exponent -1, giving
    // " 5.00000000000000E-0001".
    std::snprintf(text, sizeof text, "%c%.*sE%c%04ld", value < 0 ? '-' : ' ',
                  static_cast<int>(e - digits), digits, exponent < 0 ? '-' : '+',
                  std::labs(exponent));
    return text;
}

}  // namespace orv::reestr_
