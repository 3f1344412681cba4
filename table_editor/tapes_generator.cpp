// The generator's copy of the store: its table file, in the "_Задание" folder below
// the current directory. The generator never changes a variant.

#include "tapes.h"

namespace orv::tapes {

// "_Задание\zadan3.txt" in Windows-1251.
const char* const TableFileName = "_\xC7\xE0\xE4\xE0\xED\xE8\xE5\\zadan3.txt";

const bool KeepsFileChangedSinceLoad = true;

}  // namespace orv::tapes
