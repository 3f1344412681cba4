#pragma once
// Message boxes in tests: a recorded box printed as {caption, text, icon} in UTF-8, and
// the checks for the run-time error report, recorded or written to standard error by a
// started program (ORVENDA_MESSAGE_BOXES=stderr).

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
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

// Whether `line` is one a program writes beside a report to name the file a run-time I/O
// error concerns: "PROGRAM: FILE: TEXT", the text one of the run time's own (a box line
// of such an error ends in "." instead).
inline bool NamesFailedFile(const std::string& line) {
    static const std::regex named(
        "[^:]+: .+: (File not found|Path not found|Too many open files|File access denied|"
        "Read beyond end of file|Disk full|File not open)");
    return std::regex_match(line, named);
}

// Whether a started program's standard error holds the run-time error report as its
// only box line ("caption: text"); Qt's own notes and the line naming the failed file
// may stand around it.
inline testing::AssertionResult ReportsRuntimeError217(const std::string& errors) {
    static const std::regex report("Error: Runtime error 217 at [0-9A-F]{8}");
    std::vector<std::string> boxes;
    for (std::size_t at = 0, end; (end = errors.find('\n', at)) != std::string::npos;
         at = end + 1) {
        std::string line = errors.substr(at, end - at);
        if (line.ends_with('\r'))  // a Windows program's text output
            line.pop_back();
        const bool qtNote = line.starts_with("QStandardPaths") || line.starts_with("qt.");
        if (line.find(": ") != std::string::npos && !qtNote && !NamesFailedFile(line))
            boxes.push_back(line);
    }
    if (boxes.size() == 1 && std::regex_match(boxes[0], report))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "standard error was:\n" << errors;
}

}  // namespace orv::runtime
