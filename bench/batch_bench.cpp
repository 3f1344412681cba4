// A whole `orvenda-batch make` without PDFs over the built-in roster (every group, every
// place that holds a surname) with the built-in document server, the real templates
// and the sample table: checks, documents, common documents and the manifest. The
// output folder is removed between runs, so every run makes everything.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "batch/batch.h"
#include "bench_environment.h"
#include "common/cp1251.h"
#include "generator/assignment_files.h"
#include "platform/runtime/paths.h"
#include "roster_editor/cursanto_.h"

namespace orv {
namespace {

void BM_MakeAll(benchmark::State& state) {
    bench::Environment environment;
    cursanto_::StartBuiltIn();
    std::filesystem::create_directories("_Задание");
    std::filesystem::copy_file(ORVENDA_SAMPLE_TABLE, "_Задание/zadan3.txt");
    const auto root = runtime::hostPath(assignment_files::OutputRoot());
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(root);
        state.ResumeTiming();
        if (batch::Run({"make"}, sink, sink, false) != batch::kExitOk)
            state.SkipWithError("the run failed");
    }
    std::fclose(sink);
    if (!std::filesystem::exists(root / "manifest.csv"))
        state.SkipWithError("no manifest was written");
}
BENCHMARK(BM_MakeAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
