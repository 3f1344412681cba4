#pragma once
// orvenda-batch: the generator's documents for whole groups in one run, without a
// window. `check` tells whether the installation can make them; `make` makes them as
// picks in the generator would (same folders, names and texts; the common document
// once per group folder, never replaced), optionally with PDFs, and writes a record of
// who got which variant. See options.h for the command line.
//
// Fills the roster itself (--roster, else as the generator's start does) and reads the
// assignment table itself, never writing it; needs the automation runtime installed.
// `roster import` stores a roster as the roster editor does.

#include <cstdio>
#include <string>
#include <vector>

namespace orv::batch {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNotStarted = 1;  // a check failed, or nothing could start
inline constexpr int kExitSomeFailed = 2;
inline constexpr int kExitUsage = 64;

// Runs the command line `args` (without the program's name); progress and failures go
// to `err`, everything else to `out`. `errIsTerminal` chooses the redrawn progress
// line. Returns the exit code.
int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, bool errIsTerminal);

}  // namespace orv::batch
