#pragma once
// The built-in roster: the tables of the exported unit text_fam.pas, generated at
// build time from that unit.
//   RIO4: 6 x 30 surnames, group-major, entry (g, p) at (g-1)*1230 + (p-1)*41; 7380 bytes
//   RIO5: 6 group names, entry g at (g-1)*6; 36 bytes
// Bytes after each entry's text are zero.

#include "common/short_string.h"

namespace orv::text_fam {

extern const ShortString<40> RIO4[6][30];
extern const ShortString<5> RIO5[6];

}  // namespace orv::text_fam
