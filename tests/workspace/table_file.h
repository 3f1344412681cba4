#pragma once
// Assignment table files as the programs read them, for tests, benchmarks and the
// reference programs: a variant from UTF-8 texts, and the 30-record file holding given
// variants first (the records after them zeros).

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp1251.h"
#include "table_editor/tapes.h"

namespace orv::table_file {

inline tapes::variant_ variantOf(std::string_view objekt, std::string_view regulator,
                                 std::string_view velichiny) {
    tapes::variant_ v;
    v.objekt.assign(cp1251::fromUtf8(objekt));
    v.regulator.assign(cp1251::fromUtf8(regulator));
    v.velichiny.assign(cp1251::fromUtf8(velichiny));
    return v;
}

inline std::string tableFileOf(const std::vector<tapes::variant_>& variants) {
    std::string bytes(30 * sizeof(tapes::variant_), '\0');
    for (std::size_t k = 0; k < variants.size() && k < 30; ++k)
        std::memcpy(bytes.data() + k * sizeof(tapes::variant_), &variants[k],
                    sizeof(tapes::variant_));
    return bytes;
}

}  // namespace orv::table_file
