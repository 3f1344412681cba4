#pragma once
// Message boxes in tests: a recorded box printed as {caption, text, icon} in UTF-8, and
// the check for the run-time error report.

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <vector>

#include "common/cp1251.h"
#include "platform/runtime/message_box.h"

namespace orv::runtime {

inline void PrintTo(const ShownBox& box, std::ostream* out) {
    static const char* const icons[] = {"no icon", "stop", "information", "warning"};
    *out << "{\"" << cp1251::toUtf8(box.caption) << "\", \"" << cp1251::toUtf8(box.text) << "\", "
         << icons[static_cast<int>(box.icon)] << "}";
}

// Whether `boxes` is the run-time error report alone: "Error", "Runtime error 217 at "
// and an address of eight hex digits, no icon.
inline testing::AssertionResult IsRuntimeError217(const std::vector<ShownBox>& boxes) {
    static const std::regex text("Runtime error 217 at [0-9A-F]{8}");
    if (boxes.size() == 1 && boxes[0].caption == "Error" && boxes[0].icon == BoxIcon::None &&
        std::regex_match(boxes[0].text, text))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the boxes were " << testing::PrintToString(boxes);
}

}  // namespace orv::runtime
