// One pick of a cadet with the built-in document server and the real templates: the
// individual assignment (seven bookmarks, saved) and the common assignment (saved,
// its file removed between iterations so every pick saves it). Beside it, the floor: the
// time to write the same bytes into two new files and nothing else.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "bench_environment.h"
#include "common/cp1251.h"
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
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
    std::FILE* file = std::fopen("_Задание/zadan3.txt", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    tapes::LoadTable();
}

void BM_Pick(benchmark::State& state) {
    bench::Environment environment;
    cursanto_::StartBuiltIn();
    writeTable();
    numbering::SetCadetNumber(2 * 30 + 17);  // group 3, place 17
    const auto commonFile = runtime::hostPath(assignment_files::GroupFolder(3) +
                                              cp1251::fromUtf8("\\Общее Задание.doc"));
    // Warm: the word processor started, the templates read once.
    individual_assignment::MakeIndividualAssignment();
    common_assignment::MakeCommonAssignment();
    std::optional<bench::HeapGrowth> heap(state);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(commonFile);
        state.ResumeTiming();
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
    }
    heap.reset();
    if (!std::filesystem::exists(commonFile))
        state.SkipWithError("the common document was not saved");
    individual_assignment::ReleaseWord();
    common_assignment::ReleaseWord();
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeNew(const char* file, const std::string& bytes) {
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

void BM_PickWriteFloor(benchmark::State& state) {
    bench::Environment environment;
    cursanto_::StartBuiltIn();
    writeTable();
    numbering::SetCadetNumber(2 * 30 + 17);
    individual_assignment::MakeIndividualAssignment();
    common_assignment::MakeCommonAssignment();
    const std::string folder = assignment_files::GroupFolder(3);
    const std::string individual = readAll(runtime::hostPath(
        folder + "\\" + assignment_files::SafeFileName(cursanto_::Surname(3, 17)) + ".doc"));
    const std::string common =
        readAll(runtime::hostPath(folder + cp1251::fromUtf8("\\Общее Задание.doc")));
    individual_assignment::ReleaseWord();
    common_assignment::ReleaseWord();
    std::filesystem::create_directories("floor");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove("floor/individual.doc");
        std::filesystem::remove("floor/common.doc");
        state.ResumeTiming();
        writeNew("floor/individual.doc", individual);
        writeNew("floor/common.doc", common);
    }
    state.counters["bytes"] = static_cast<double>(individual.size() + common.size());
}
BENCHMARK(BM_PickWriteFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
