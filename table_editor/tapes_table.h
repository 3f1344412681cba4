#pragma once
// The assignment table in memory, shared by the store (tapes.cpp) and the table
// editor's SetVariant (tapes_editor.cpp). Entry k - 1 holds variant k.

#include <array>

#include "tapes.h"

namespace orv::tapes {

extern std::array<variant_, 30> Table;

}  // namespace orv::tapes
