// The table editor's copy of the store: its table file and the one operation that
// changes a variant.

#include "tapes.h"
#include "tapes_table.h"

namespace orv::tapes {

const char* const TableFileName = "zadan3.txt";

const bool KeepsFileChangedSinceLoad = false;

void SetVariant(std::uint8_t k, const variant_& record) {
    Table[k - 1] = record;
}

}  // namespace orv::tapes
