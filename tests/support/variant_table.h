#pragma once
// Assignment tables for tests: variant k of the numbered table holds "объект k",
// "регулятор k" and "величины k"; its table file, loaded the way the program loads it,
// or set into the loaded table directly. Texts given here are UTF-8.

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp1251.h"
#include "platform/runtime/paths.h"
#include "table_editor/tapes.h"
#include "tests/support/test_support.h"
#include "tests/workspace/table_file.h"

namespace orv::test {

using table_file::tableFileOf;
using table_file::variantOf;

// The thirty variants of the numbered table.
inline std::vector<tapes::variant_> numberedVariants() {
    std::vector<tapes::variant_> variants;
    for (int k = 1; k <= 30; ++k) {
        const std::string n = std::to_string(k);
        variants.push_back(variantOf("объект " + n, "регулятор " + n, "величины " + n));
    }
    return variants;
}

// Writes the program's table file (relative to the current directory) and loads it.
inline void loadTable(const std::vector<tapes::variant_>& variants) {
    const std::filesystem::path file = runtime::hostPath(tapes::TableFileName);
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    writeFile(file, tableFileOf(variants));
    tapes::LoadTable();
}

// Puts `variants` into the loaded table as variants 1, 2, ...
inline void setVariants(const std::vector<tapes::variant_>& variants) {
    for (std::size_t k = 0; k < variants.size(); ++k)
        tapes::SetVariant(static_cast<std::uint8_t>(k + 1), variants[k]);
}

}  // namespace orv::test
