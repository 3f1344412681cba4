#pragma once
// What must hold before the batch writes anything: both templates open as documents in
// the word processor, template 1 holds the seven bookmarks the individual assignment
// fills, the assignment table file holds thirty records, and the output root can be
// written and has room for what the make writes. Checking changes nothing; it leaves
// the table loaded for the make.
// Warnings fail nothing: a table longer than thirty records (the generator reads the
// first thirty), empty variants, cadets whose documents would share one file.

#include <cstdint>
#include <string>
#include <vector>

#include "batch/roll.h"

namespace orv::batch {

struct CheckResult {
    bool ok;
    std::string text;  // UTF-8, one line
    bool warning = false;
};

// The five checks, in this order: template 1 opens, its bookmarks, template 2 opens,
// the table file, the output root, which must have room for the documents of `cadets`
// (with their PDFs when `pdf`), their groups' common documents not there yet and the
// manifest.
std::vector<CheckResult> RunChecks(const std::vector<Cadet>& cadets, bool pdf);

// About how many bytes a make of `cadets` writes.
std::uintmax_t BytesToWrite(const std::vector<Cadet>& cadets, bool pdf);

// The roster the batch works on (`source` says where it came from): what the generator
// offers of it, and the cadets whose documents would share one file (a warning each
// file). Needs numbering::ScanOccupancy() first.
std::vector<CheckResult> RosterChecks(const std::string& source);

// "3, 7–9, 12": numbers in ascending order, runs of three or more as ranges.
std::string NumberRanges(const std::vector<int>& numbers);

// The bookmarks of template 1, in the order the individual assignment fills them.
extern const char* const kBookmarks[7];

}  // namespace orv::batch
