#pragma once
// Windows-1251 texts of the programs shown in Qt widgets, and back.

#include <QString>

#include <string>
#include <string_view>

#include "common/cp1251.h"

namespace orv::ui {

inline QString toQString(std::string_view cp1251Text) {
    return QString::fromStdU16String(cp1251::toUtf16(cp1251Text));
}

inline std::string toCp1251(const QString& text) {
    return cp1251::fromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

}  // namespace orv::ui
