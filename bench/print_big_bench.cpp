// One print-out of the assignment table with the built-in document server: 37 lines
// inserted into a new document and turned into a 37 x 4 table, then shown.

#include <benchmark/benchmark.h>

#include "bench_environment.h"
#include "common/cp1251.h"
#include "table_editor/PRINT_BIG.h"
#include "table_editor/tapes.h"

namespace orv {
namespace {

void BM_PrintOut(benchmark::State& state) {
    bench::Environment environment;
    for (int k = 1; k <= 30; ++k) {
        tapes::variant_ v;
        v.objekt.assign(cp1251::fromUtf8("Барабанный паровой котёл, вариант " + std::to_string(k)));
        v.regulator.assign(cp1251::fromUtf8("ПИ-регулятор"));
        v.velichiny.assign(cp1251::fromUtf8("давление пара и уровень воды в барабане"));
        tapes::SetVariant(static_cast<std::uint8_t>(k), v);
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
