// One pick of a cadet through a running LibreOffice (headless), with the real templates:
// the individual assignment (seven bookmarks, saved) and the common assignment (saved,
// its file removed between iterations so every pick saves it). The office's own start is
// not counted; it is reported as "office start s".

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/cp1251.h"
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
#include "office_environment.h"
#include "platform/runtime/paths.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"

namespace orv {
namespace {

// A full table of plausible texts in the generator's table file.
void writeTable() {
    std::string bytes(30 * sizeof(tapes::variant_), '\0');
    for (int k = 1; k <= 30; ++k) {
        tapes::variant_ v;
        v.objekt.assign(cp1251::fromUtf8("Барабанный паровой котёл, вариант " + std::to_string(k)));
        v.regulator.assign(cp1251::fromUtf8("ПИ-регулятор"));
        v.velichiny.assign(cp1251::fromUtf8("давление пара, уровень воды в барабане"));
        std::memcpy(bytes.data() + (k - 1) * sizeof v, &v, sizeof v);
    }
    std::filesystem::create_directories("_Задание");
    std::ofstream("_Задание/zadan3.txt", std::ios::binary) << bytes;
    tapes::LoadTable();
}

void BM_OfficePick(benchmark::State& state) {
    bench::OfficeEnvironment office;
    cursanto_::StartBuiltIn();
    writeTable();
    numbering::SetCadetNumber(2 * 30 + 17);
    const std::filesystem::path individual =
        runtime::hostPath(assignment_files::IndividualFile(3, 17));
    const std::filesystem::path common = runtime::hostPath(assignment_files::CommonFile(3));
    individual_assignment::MakeIndividualAssignment();  // warm: the templates read once
    common_assignment::MakeCommonAssignment();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(common);
        state.ResumeTiming();
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
    }
    individual_assignment::ReleaseWord();
    common_assignment::ReleaseWord();
    office.reportStart(state);
    if (!std::filesystem::exists(individual) || !std::filesystem::exists(common))
        state.SkipWithError("the documents were not saved");
}
BENCHMARK(BM_OfficePick)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
