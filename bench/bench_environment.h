#pragma once
// A private machine folder and current directory for a benchmark run, with the
// built-in document server installed and no viewer, so documents are made and saved
// but never shown; and the heap a run leaves held, since the server keeps every
// document open until the program ends.

#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/automation/platform_automation.h"

namespace orv::bench {

class Environment {
public:
    Environment() {
        root_ = std::filesystem::temp_directory_path() /
                ("orvenda-bench-" + std::to_string(::getpid()) + "-" +
                 std::to_string(std::random_device()()));
        std::filesystem::create_directories(root_ / "machine");
        std::filesystem::create_directories(root_ / "cwd");
        ::setenv("ORVENDA_MACHINE_DIR", (root_ / "machine").c_str(), 1);
        ::setenv("ORVENDA_VIEWER", "", 1);
        ::unsetenv("ORVENDA_WORD_LOG");
        ::unsetenv("ORVENDA_WORD");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_ / "cwd");
        ole::installPlatformAutomation(ole::WordProcessor::BuiltIn);
    }
    ~Environment() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(root_, ec);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    std::filesystem::path machine() const { return root_ / "machine"; }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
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
