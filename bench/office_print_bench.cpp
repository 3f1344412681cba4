// One print-out of the assignment table through a running LibreOffice (headless): 37
// lines inserted into a new document and turned into a 37 x 4 table, then shown. The
// office's own start is not counted; it is reported as "office start s".

#include <benchmark/benchmark.h>

#include "common/cp1251.h"
#include "office_environment.h"
#include "table_editor/PRINT_BIG.h"
#include "table_editor/tapes.h"

namespace orv {
namespace {

void BM_OfficePrintOut(benchmark::State& state) {
    bench::OfficeEnvironment office;
    for (int k = 1; k <= 30; ++k) {
        tapes::variant_ v;
        v.objekt.assign(cp1251::fromUtf8("Барабанный паровой котёл, вариант " + std::to_string(k)));
        v.regulator.assign(cp1251::fromUtf8("ПИ-регулятор"));
        v.velichiny.assign(cp1251::fromUtf8("давление пара и уровень воды в барабане"));
        tapes::SetVariant(static_cast<std::uint8_t>(k), v);
    }
    PRINT_BIG::PrintTable();  // warm
    for (auto _ : state) PRINT_BIG::PrintTable();
    PRINT_BIG::ReleaseWord();
    office.reportStart(state);
}
BENCHMARK(BM_OfficePrintOut)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
