#pragma once
// The print gain as the print-gain window shows it: scientific notation in exactly 23
// characters, rounded to 15 significant digits. A sign position (" " for zero and
// positive numbers, "-" for negative ones), the first digit, ".", 14 more digits,
// "E", the exponent's sign and four exponent digits: " 5.00000000000000E-0001".
// Not-a-number and infinities read "Nan", "+Inf" and "-Inf", right-aligned.

#include <string>

namespace orv::reestr_ {

std::string FormatGainText(long double value);

}  // namespace orv::reestr_
