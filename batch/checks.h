#pragma once
// What must hold before the batch writes anything: both templates open as documents in
// the word processor, template 1 holds the seven bookmarks the individual assignment
// fills, the assignment table file holds exactly thirty records, and the output root
// can be written. Checking changes nothing; it leaves the table loaded for the make.

#include <string>
#include <vector>

namespace orv::batch {

struct CheckResult {
    bool ok;
    std::string text;  // UTF-8, one line
};

// The five checks, in this order: template 1 opens, its bookmarks, template 2 opens,
// the table file, the output root.
std::vector<CheckResult> RunChecks();

// The bookmarks of template 1, in the order the individual assignment fills them.
extern const char* const kBookmarks[7];

}  // namespace orv::batch
