#include "gain_text.h"

#include <charconv>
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
    // to_chars rounds the decimal digits correctly, carrying into the exponent
    // (9.999999999999999 becomes 1.00000000000000e+01). Where it falls back on the C
    // library (MinGW's long double), the separator is the locale's, which the toolkit may
    // have made a comma: only the digits are taken from it.
    char printed[64];
    const std::to_chars_result written = std::to_chars(
        printed, printed + sizeof printed - 1, std::fabs(value), std::chars_format::scientific, 14);
    *written.ptr = '\0';
    const char* e = std::strchr(printed, 'e');
    std::string digits;
    for (const char* c = printed; c != e; ++c) {
        if (*c >= '0' && *c <= '9')
            digits += *c;
    }
    const long exponent = std::strtol(e + 1, nullptr, 10);
    char text[kWidth + 8];
    std::snprintf(text, sizeof text, "%c%c.%sE%c%04ld", value < 0 ? '-' : ' ', digits[0],
                  digits.c_str() + 1, exponent < 0 ? '-' : '+', std::labs(exponent));
    return text;
}

}  // namespace orv::reestr_
