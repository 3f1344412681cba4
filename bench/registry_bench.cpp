// The registry file with 5,000 keys: parsing it once, and the generator's reads of its
// settings from it, which parse it only when it changed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_environment.h"
#include "platform/registry/regedit_text.h"
#include "platform/registry/registry.h"

namespace {

constexpr int kKeys = 5000;

std::string hiveText() {
    std::string text = "REGEDIT4\r\n\r\n";
    for (int k = 0; k < kKeys; ++k) {
        text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor" + std::to_string(k % 50) + "\\Product" +
                std::to_string(k) +
                "]\r\n\"Version\"=dword:00000002\r\n"
                "\"Data\"=hex:00,01,02,03,04,05,06,07\r\n\r\n";
    }
    text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\r\n\"zadan\"=dword:00000002\r\n\r\n";
    return text;
}

void writeHive(const std::filesystem::path& machine, const std::string& text) {
    std::ofstream(machine / "HKLM.reg", std::ios::binary) << text;
}

void BM_ParseHive5000Keys(benchmark::State& state) {
    const std::string text = hiveText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::registry::regedit::parse(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseHive5000Keys)->Unit(benchmark::kMillisecond);

// Open the settings key and read a value, the file unchanged between reads.
void BM_ReadSettingFromUnchangedHive(benchmark::State& state) {
    orv::bench::Environment environment;
    writeHive(environment.machine(), hiveText());
    // Written a while ago, so the file's stamp alone tells it is unchanged.
    const std::filesystem::path hive = environment.machine() / "HKLM.reg";
    std::filesystem::last_write_time(
        hive, std::filesystem::last_write_time(hive) - std::chrono::seconds(60));
    for (auto _ : state) {
        orv::registry::Registry registry;
        registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false);
        benchmark::DoNotOptimize(registry.ReadInteger("zadan"));
    }
}
BENCHMARK(BM_ReadSettingFromUnchangedHive)->Unit(benchmark::kMicrosecond);

// The same read after another program rewrote the file: one parse per read.
void BM_ReadSettingAfterTheHiveChanged(benchmark::State& state) {
    orv::bench::Environment environment;
    const std::string text = hiveText();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeHive(environment.machine(), text + (++round % 2 == 0 ? "" : "; changed\r\n"));
        state.ResumeTiming();
        orv::registry::Registry registry;
        registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false);
        benchmark::DoNotOptimize(registry.ReadInteger("zadan"));
    }
}
BENCHMARK(BM_ReadSettingAfterTheHiveChanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
