#include "table_editor/tapes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "common/io_error.h"
#include "common/record_file.h"
#include "platform/runtime/modules.h"
#include "tests/support/boxes.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace orv::tapes {
namespace {

using test::readFile;
using test::writeFile;

constexpr std::size_t kRecord = 303;
constexpr std::size_t kFileSize = 30 * kRecord;

// Thirty records of arbitrary bytes: texts of every length and leftovers after them.
std::string patternFile(std::size_t size = kFileSize) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) % 253);
    for (std::size_t k = 0; k * kRecord < size; ++k) {
        for (std::size_t f = 0; f < 3; ++f) {
            const std::size_t at = k * kRecord + f * 101;
            if (at < size)
                bytes[at] = static_cast<char>((k * 3 + f * 17) % 101);
        }
    }
    return bytes;
}

std::string recordBytes(const variant_& v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// Each case starts from an empty table that a save may write back.
class TapesTest : public testing::Test {
protected:
    void SetUp() override {
        writeFile("zadan3.txt", std::string(kFileSize, '\0'));
        LoadTable();
        std::filesystem::remove("zadan3.txt");
    }
    test::TempWorkspace ws;
};

// Runs the store as the table editor's first module, before a window module; returns
// the exit code, the boxes shown and the order of the end code.
struct ProgramRun {
    int exitCode;
    std::vector<runtime::ShownBox> boxes;
    std::string trace;
};

std::string trace;
ProgramRun runProgram() {
    trace.clear();
    runtime::ModuleList modules({
        {"tapes", LoadTable,
         [] {
             trace += "-tapes";
             SaveTable();
         }},
        {"window", [] { trace += "+window"; }, [] { trace += "-window"; }},
    });
    runtime::BoxRecorder boxes;
    const int code = modules.run([] { trace += "+body"; });
    return {code, boxes.take(), trace};
}

TEST_F(TapesTest, WholeFileLoadsAndIsWrittenBackUnchanged) {
    const std::string file = patternFile();
    writeFile("zadan3.txt", file);
    const ProgramRun run = runProgram();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.trace, "+window+body-window-tapes");
    EXPECT_TRUE(run.boxes.empty());
    for (int k = 1; k <= 30; ++k) {
        EXPECT_TRUE(test::SameBytes(recordBytes(GetVariant(static_cast<std::uint8_t>(k))),
                                    file.substr((k - 1) * kRecord, kRecord)))
            << k;
    }
    EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(TapesTest, LongerFileIsReadToRecordThirtyAndCutTo9090Bytes) {
    const std::string file = patternFile();
    writeFile("zadan3.txt", file + std::string(500, 'Z'));
    EXPECT_EQ(runProgram().exitCode, 0);
    EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), file));
}

// Only the generator leaves a table changed meanwhile alone: the editor's table is the
// user's work, written at exit as it always was.
TEST_F(TapesTest, EditorWritesItsTableOverAFileChangedSinceTheLoad) {
    const std::string file = patternFile();
    writeFile("zadan3.txt", file);
    LoadTable();
    writeFile("zadan3.txt", std::string(9090, 'x'));
    SaveTable();
    EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), file));
}

TEST(TapesStart, MissingOrShortFileEndsTheStartAndIsCompleted) {
    const std::string pattern = patternFile();
    const std::string zeros(kFileSize, '\0');
    struct Case {
        const char* what;
        std::optional<std::string> before;
        std::string after;
    };
    const Case cases[] = {
        {"missing", std::nullopt, zeros},
        {"empty", std::string(), zeros},
        {"5 records and 100 bytes", pattern.substr(0, 5 * kRecord + 100),
         pattern.substr(0, 5 * kRecord + 100) + std::string(203, '\0') +
             std::string(24 * kRecord, '\0')},
        {"one byte short", pattern.substr(0, kFileSize - 1),
         pattern.substr(0, kFileSize - 1) + '\0'},
    };
    for (const Case& c : cases) {
        test::TempWorkspace ws;
        writeFile("zadan3.txt", zeros);
        LoadTable();  // an empty table to start from
        if (c.before) {
            writeFile("zadan3.txt", *c.before);
        } else {
            std::filesystem::remove("zadan3.txt");
        }
        const ProgramRun run = runProgram();
        EXPECT_EQ(run.exitCode, 217) << c.what;
        EXPECT_EQ(run.trace, "-tapes") << c.what;  // no window, no body
        EXPECT_TRUE(runtime::IsRuntimeError217(run.boxes));
        EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), c.after)) << c.what;

        // The next start finds the completed file.
        const ProgramRun next = runProgram();
        EXPECT_EQ(next.exitCode, 0) << c.what;
        EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), c.after)) << c.what;
    }
}

TEST_F(TapesTest, ReadOnlyFileRefusesLoadAndSaveAndStaysAsItWas) {
    const std::string file = patternFile();
    writeFile("zadan3.txt", file);
    test::makeReadOnly("zadan3.txt");
    const int code = test::runUnprivileged([] {
        if (test::ioErrorCode(SaveTable) != ioerr::AccessDenied)
            return 1;
        if (test::ioErrorCode(LoadTable) != ioerr::AccessDenied)
            return 2;
        const ProgramRun run = runProgram();
        if (run.exitCode != 217 || run.trace != "-tapes")
            return 3;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), file));
}

TEST_F(TapesTest, SaveFailingHalfWayLeavesTheEarlierFile) {
    const std::string file = patternFile();
    writeFile("zadan3.txt", file);
    LoadTable();
    variant_ changed{};
    changed.objekt.assign("changed");
    SetVariant(1, changed);
    {
        test::FailingWrites api(12);
        FileApi::Override guard(api);
        EXPECT_EQ(test::ioErrorCode(SaveTable), ioerr::DiskFull);
    }
    EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    SaveTable();
    EXPECT_TRUE(
        test::SameBytes(readFile("zadan3.txt"), recordBytes(changed) + file.substr(kRecord)));
}

// Two programs sharing the table file (the launchers start the generator and the table
// editor on one), each saving its own table 100 times: every file either finds between
// saves is one of the two tables whole.
TEST_F(TapesTest, TwoProgramsSavingAtOnceLeaveOneWholeTable) {
    const auto table = [](char letter) {
        variant_ v{};
        v.objekt.assign(std::string(100, letter));
        v.regulator.assign(std::string(50, letter));
        v.velichiny.assign(std::string(1, letter));
        std::string bytes;
        for (int k = 0; k < 30; ++k) bytes += recordBytes(v);
        return std::make_pair(v, bytes);
    };
    const auto [a, tableA] = table('A');
    const auto [b, tableB] = table('B');
    const auto startSaver = [&](const variant_& mine) {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        int code = 0;
        try {
            for (std::uint8_t k = 1; k <= 30; ++k) SetVariant(k, mine);
            for (int round = 0; round < 100 && code == 0; ++round) {
                SaveTable();
                const std::string seen = readFile("zadan3.txt");
                if (seen != tableA && seen != tableB)
                    code = 1;
            }
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    };
    const pid_t savers[] = {startSaver(a), startSaver(b)};
    for (const pid_t saver : savers) {
        ASSERT_GT(saver, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string last = readFile("zadan3.txt");
    EXPECT_TRUE(last == tableA || last == tableB);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

// A table file on a network drive that goes down at byte `failAt`.
class FailingDevice : public FileApi {
public:
    explicit FailingDevice(std::size_t failAt) : failAt_(failAt) {}

    std::FILE* open(const std::filesystem::path& path, const char* mode) override {
        if (path.filename() != "zadan3.txt" || std::strcmp(mode, "r+b") != 0) {
            return FileApi::open(path, mode);
        }
        auto* device = new Device{readFile(path), failAt_};
        const cookie_io_functions_t functions{Device::read, nullptr, Device::seek, Device::close};
        return fopencookie(device, "r+", functions);
    }

private:
    struct Device {
        std::string bytes;
        std::size_t failAt;
        std::size_t pos = 0;

        static ssize_t read(void* cookie, char* buffer, std::size_t size) {
            auto* d = static_cast<Device*>(cookie);
            if (d->pos >= d->failAt) {
                // Its code, 100, is also the run time's "Read beyond end of file".
                errno = ENETDOWN;
                return -1;
            }
            const std::size_t n = std::min(
                {size, d->failAt - d->pos, d->bytes.size() - std::min(d->pos, d->bytes.size())});
            std::memcpy(buffer, d->bytes.data() + d->pos, n);
            d->pos += n;
            return static_cast<ssize_t>(n);
        }
        static int seek(void* cookie, off64_t* offset, int whence) {
            auto* d = static_cast<Device*>(cookie);
            const off64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<off64_t>(d->pos)
                                                      : static_cast<off64_t>(d->bytes.size());
            d->pos = static_cast<std::size_t>(base + *offset);
            *offset = static_cast<off64_t>(d->pos);
            return 0;
        }
        static int close(void* cookie) {
            delete static_cast<Device*>(cookie);
            return 0;
        }
    };
    std::size_t failAt_;
};

TEST_F(TapesTest, ReadFaultInTheMiddleIsNotWrittenBackOverTheFile) {
    const std::string file = patternFile();
    writeFile("zadan3.txt", file);
    FailingDevice api(10 * kRecord + 50);
    FileApi::Override guard(api);
    const ProgramRun run = runProgram();
    EXPECT_EQ(run.exitCode, 217);
    EXPECT_EQ(run.trace, "-tapes");
    EXPECT_TRUE(runtime::IsRuntimeError217(run.boxes));
    EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(TapesTest, TextGettersKeepWithinTheirField) {
    struct Case {
        std::uint8_t objekt, regulator, velichiny;  // stored length bytes
    };
    const Case cases[] = {{0, 0, 0}, {1, 100, 7}, {150, 101, 255}};
    for (const Case& c : cases) {
        std::string record = patternFile().substr(0, kRecord);
        record[0] = static_cast<char>(c.objekt);
        record[101] = static_cast<char>(c.regulator);
        record[202] = static_cast<char>(c.velichiny);
        variant_ v;
        std::memcpy(&v, record.data(), kRecord);
        SetVariant(9, v);
        auto field = [&](std::size_t at, std::uint8_t length) {
            return record.substr(at + 1, std::min<std::size_t>(length, 100));
        };
        EXPECT_EQ(GetObjekt(9), field(0, c.objekt));
        EXPECT_EQ(GetRegulator(9), field(101, c.regulator));
        EXPECT_EQ(GetVelichiny(9), field(202, c.velichiny));
    }
    EXPECT_EQ(GetObjekt(10), "");
    EXPECT_EQ(GetRegulator(10), "");
    EXPECT_EQ(GetVelichiny(10), "");
}

TEST_F(TapesTest, SetVariantReplacesTheWholeRecord) {
    const std::string record = patternFile().substr(4 * kRecord, kRecord);
    variant_ v;
    std::memcpy(&v, record.data(), kRecord);
    SetVariant(7, v);
    EXPECT_TRUE(test::SameBytes(recordBytes(GetVariant(7)), record));
    SaveTable();
    const std::string file = readFile("zadan3.txt");
    ASSERT_EQ(file.size(), kFileSize);
    EXPECT_TRUE(test::SameBytes(file.substr(6 * kRecord, kRecord), record));
    EXPECT_TRUE(test::SameBytes(file.substr(0, 6 * kRecord), std::string(6 * kRecord, '\0')));
}

TEST_F(TapesTest, SampleTableHoldsThirtyFilledVariants) {
    const std::string sample = readFile(ORVENDA_SAMPLE_TABLE);
    ASSERT_EQ(sample.size(), kFileSize);
    writeFile("zadan3.txt", sample);
    LoadTable();
    std::set<std::string> objects;
    for (int k = 1; k <= 30; ++k) {
        const variant_ v = GetVariant(static_cast<std::uint8_t>(k));
        for (const ShortString<100>* f : {&v.objekt, &v.regulator, &v.velichiny}) {
            EXPECT_GT(f->length, 0) << k;
            EXPECT_LE(f->length, 100) << k;
            // A comma would add a cell to the variant's row of the printed list.
            EXPECT_EQ(f->str().find(','), std::string::npos) << k;
            EXPECT_TRUE(std::all_of(f->bytes.begin() + f->length, f->bytes.end(), [](char c) {
                return c == '\0';
            })) << k;
        }
        objects.insert(GetObjekt(k));
    }
    EXPECT_EQ(objects.size(), 30u);
}

}  // namespace
}  // namespace orv::tapes
