#pragma once
// The printable assignment list: the whole table, under seven heading lines, handed
// to the word processor as one four-column table in a new document, which is then
// shown. Nothing is saved or printed here; the user does that in the word processor.
//
// The module keeps its word-processor references (application, range) from one run
// to the next; ReleaseWord, its end code, lets them go. Word errors propagate as
// ole::OleError and end the run at the failing step.

#include <string>
#include <vector>

namespace orv::PRINT_BIG {

// The seven heading lines, Windows-1251, each cut into cells at its commas.
const std::vector<std::string>& HeadingLines();

// Line of variant n: "n,objekt,regulator,velichiny".
std::string VariantLine(int n);

void PrintTable();

void ReleaseWord();

}  // namespace orv::PRINT_BIG
