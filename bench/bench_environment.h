#pragma once
// A private machine folder and current directory for a benchmark run, with the
// built-in document server installed and no viewer, so documents are made and saved
// but never shown; and the heap a run leaves held, since the server keeps every
// document open until the program ends.

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/automation/platform_automation.h"
#include "tests/workspace/workspace.h"

namespace orv::bench {

class Environment : public workspace::Workspace {
public:
    Environment() : Workspace("bench", std::filesystem::temp_directory_path()) {
        quietWordProcessor();
        ole::installPlatformAutomation(ole::WordProcessor::BuiltIn);
    }
};

// Bytes of heap in use now.
inline std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Reports as "heap/iter" the heap the loop left held, per iteration: what each run
// adds to the open documents.
class HeapGrowth {
public:
    explicit HeapGrowth(benchmark::State& state) : state_(state), before_(heapInUse()) {}
    ~HeapGrowth() {
        const double grown = static_cast<double>(heapInUse()) - static_cast<double>(before_);
        state_.counters["heap/iter"] = benchmark::Counter(grown, benchmark::Counter::kAvgIterations,
                                                          benchmark::Counter::kIs1024);
    }
    HeapGrowth(const HeapGrowth&) = delete;
    HeapGrowth& operator=(const HeapGrowth&) = delete;

private:
    benchmark::State& state_;
    std::size_t before_;
};

}  // namespace orv::bench
