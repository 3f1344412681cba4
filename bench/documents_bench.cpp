// One pick of a cadet with the built-in document server and the real templates: the
// individual assignment (seven bookmarks, saved) and the common assignment (saved,
// its file removed between iterations so every pick saves it). Beside it, the floors in
// plain system calls: the time to write the same bytes into the same two files, new, and
// nothing else; and the same written safely (a temporary file renamed into place).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "bench_environment.h"
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
#include "platform/runtime/paths.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"
#include "tests/workspace/table_file.h"

namespace orv {
namespace {

// A full table of plausible texts in the generator's table file.
void writeTable() {
    std::vector<tapes::variant_> variants;
    for (int k = 1; k <= 30; ++k) {
        variants.push_back(
            table_file::variantOf("Барабанный паровой котёл, вариант " + std::to_string(k),
                                  "ПИ-регулятор", "давление пара, уровень воды в барабане"));
    }
    const std::string bytes = table_file::tableFileOf(variants);
    std::filesystem::create_directories("_Задание");
    std::FILE* file = std::fopen("_Задание/zadan3.txt", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    tapes::LoadTable();
}

// The cadet picked: group 3, place 17, with the table written and both documents made
// once, so the word processor runs and the templates are read.
struct PickedCadet {
    std::filesystem::path individual;
    std::filesystem::path common;
    PickedCadet() {
        cursanto_::StartBuiltIn();
        writeTable();
        numbering::SetCadetNumber(2 * 30 + 17);
        individual = runtime::hostPath(assignment_files::IndividualFile(3, 17));
        common = runtime::hostPath(assignment_files::CommonFile(3));
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
    }
    ~PickedCadet() {
        individual_assignment::ReleaseWord();
        common_assignment::ReleaseWord();
    }
};

// A cadet picked for the first time: both documents are new files, as in the floor.
void BM_Pick(benchmark::State& state) {
    bench::Environment environment;
    PickedCadet cadet;
    std::optional<bench::HeapGrowth> heap(state);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(cadet.individual);
        std::filesystem::remove(cadet.common);
        state.ResumeTiming();
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
    }
    heap.reset();
    if (!std::filesystem::exists(cadet.individual) || !std::filesystem::exists(cadet.common))
        state.SkipWithError("the documents were not saved");
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

// The same cadet picked again: his document replaces the one made before.
void BM_PickAgain(benchmark::State& state) {
    bench::Environment environment;
    PickedCadet cadet;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(cadet.common);
        state.ResumeTiming();
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
    }
    if (!std::filesystem::exists(cadet.common))
        state.SkipWithError("the common document was not saved");
}
BENCHMARK(BM_PickAgain)->Unit(benchmark::kMicrosecond);

#ifdef ORVENDA_RTF_TEMPLATE
// A first pick, as BM_Pick, from template 1 saved as RTF: LibreOffice converts it once,
// when the cadet is first picked before the loop; each pick timed reads the copy kept.
// Held against BM_Pick: at most 1.2 times its time.
void BM_PickConverted(benchmark::State& state) {
    bench::Environment environment;
    namespace fs = std::filesystem;
    const fs::path program = environment.machine().parent_path() / "program";
    fs::create_directories(program / "_Задание");
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "_Задание";
    fs::copy_file(beside / "Орвенда 2006_2.DOc", program / "_Задание" / "Орвенда 2006_2.DOc");
    fs::copy_file(ORVENDA_RTF_TEMPLATE, program / "_Задание" / "Орвенда 2006_1.DOc");
    const runtime::ProgramFolderOverride folder(program);
    ::setenv("XDG_CACHE_HOME", (environment.machine().parent_path() / "cache").c_str(), 1);
    PickedCadet cadet;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(cadet.individual);
        fs::remove(cadet.common);
        state.ResumeTiming();
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
    }
    ::unsetenv("XDG_CACHE_HOME");
    if (!fs::exists(cadet.individual) || !fs::exists(cadet.common))
        state.SkipWithError("the documents were not saved");
}
BENCHMARK(BM_PickConverted)->Unit(benchmark::kMicrosecond);
#endif

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeNew(const std::filesystem::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

// The bytes of a first pick written by `write` into new files of the same names, and
// nothing else.
void writeFloor(benchmark::State& state,
                void (*write)(const std::filesystem::path& file, const std::string& bytes)) {
    bench::Environment environment;
    PickedCadet cadet;
    const std::string individual = readAll(cadet.individual);
    const std::string common = readAll(cadet.common);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(cadet.individual);
        std::filesystem::remove(cadet.common);
        state.ResumeTiming();
        write(cadet.individual, individual);
        write(cadet.common, common);
    }
    state.counters["bytes"] = static_cast<double>(individual.size() + common.size());
}

void BM_PickWriteFloor(benchmark::State& state) {
    writeFloor(state, writeNew);
}
BENCHMARK(BM_PickWriteFloor)->Unit(benchmark::kMicrosecond);

// A safe save in plain system calls and nothing more: a temporary file beside the target,
// written, closed and renamed over it, so no reader ever finds half a document. The
// server's own save may cost no less, so this is the floor a pick is measured against.
void writeSafely(const std::filesystem::path& file, const std::string& bytes) {
    const std::string temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::close(fd) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0)
        std::abort();
}

void BM_PickSafeWriteFloor(benchmark::State& state) {
    writeFloor(state, writeSafely);
}
BENCHMARK(BM_PickSafeWriteFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
