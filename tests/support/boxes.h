#pragma once
// Message boxes in test failures: a recorded box printed as {caption, text, icon} in UTF-8.

#include <ostream>

#include "common/cp1251.h"
#include "platform/runtime/message_box.h"

namespace orv::runtime {

inline void PrintTo(const ShownBox& box, std::ostream* out) {
    static const char* const icons[] = {"no icon", "stop", "information", "warning"};
    *out << "{\"" << cp1251::toUtf8(box.caption) << "\", \"" << cp1251::toUtf8(box.text) << "\", "
         << icons[static_cast<int>(box.icon)] << "}";
}

}  // namespace orv::runtime
