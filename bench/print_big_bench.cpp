// One print-out of the assignment table with the built-in document server: 37 lines
// inserted into a new document and turned into a 37 x 4 table, then shown.

#include <benchmark/benchmark.h>

#include "bench_environment.h"
#include "table_editor/PRINT_BIG.h"
#include "table_editor/tapes.h"
#include "tests/workspace/table_file.h"

namespace orv {
namespace {

void BM_PrintOut(benchmark::State& state) {
    bench::Environment environment;
    for (int k = 1; k <= 30; ++k) {
        tapes::SetVariant(
            static_cast<std::uint8_t>(k),
            table_file::variantOf("Барабанный паровой котёл, вариант " + std::to_string(k),
                                  "ПИ-регулятор", "давление пара и уровень воды в барабане"));
    }
    PRINT_BIG::PrintTable();  // warm: the word processor started
    {
        const bench::HeapGrowth heap(state);
        for (auto _ : state) PRINT_BIG::PrintTable();
    }
    PRINT_BIG::ReleaseWord();
}
BENCHMARK(BM_PrintOut)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
