#include "table_editor/tapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include "common/io_error.h"
#include "common/record_file.h"
#include "platform/runtime/modules.h"
#include "tests/support/boxes.h"
#include "tests/support/child_process.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace orv::tapes {
namespace {

using test::readFile;
using test::writeFile;

// Three fields of 101 bytes, each a length byte followed by room for 100 characters.
constexpr std::size_t kRecord = 303;
constexpr std::size_t kFileSize = 30 * kRecord;

// Thirty records of arbitrary bytes: texts of every length and leftovers after them.
std::string patternFile(std::size_t size = kFileSize) {
    std::string bytes(size, '\0');
    // The pattern repeats after 253 bytes, not after a record's 303, so no two of the thirty
    // records are alike and one read from or written to the wrong place is noticed.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) % 253);
    for (std::size_t k = 0; k * kRecord < size; ++k) {
        for (std::size_t f = 0; f < 3; ++f) {
            const std::size_t at = k * kRecord + f * 101;
            // Puts a valid length of 0 to 100 at the start of each field: 0, 17 and 34 in the
            // first record, 3, 20 and 37 in the second. The check on at matters when size ends
            // inside a record.
            if (at < size)
                bytes[at] = static_cast<char>((k * 3 + f * 17) % 101);
        }
    }
    return bytes;
}

// Copies the record as it lies in memory, including the bytes after each text.
std::string recordBytes(const variant_& v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// Each case starts from an empty table that a save may write back.
class TapesTest : public testing::Test {
protected:
    void SetUp() override {
        writeFile("zadan3.txt", std::string(kFileSize, '\0'));
        // Loading needs a complete file, hence the zeros written first. Removing the file
        // afterwards leaves the table loaded and the folder empty.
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
    // The marks in the order they ran: "+" for start code and the body, "-" for end code.
    std::string trace;
};

// Lies outside runProgram so that the module functions can reach it without capturing anything;
// each run clears it first.
std::string trace;
ProgramRun runProgram() {
    trace.clear();
    // End code runs in reverse order, so the window ends before the table is saved. When LoadTable
    // fails, the window is not started, but the end code of tapes still runs.
    runtime::ModuleList modules({
        {"tapes", LoadTable,
         [] {
             // The mark is set before saving, so it appears in the trace even when SaveTable
             // fails.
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
    // The table file is the sole entry in the folder, so saving left no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(TapesTest, LongerFileIsReadToRecordThirtyAndCutTo9090Bytes) {
    const std::string file = patternFile();
    // The 500 extra bytes lie behind the thirtieth record; they do not make the load fail, and the
    // save drops them.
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
    // The new content has the right size, so its length gives the save no reason to treat it
    // differently.
    writeFile("zadan3.txt", std::string(9090, 'x'));
    SaveTable();
    EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), file));
}

TEST(TapesStart, MissingOrShortFileEndsTheStartAndIsCompleted) {
    const std::string pattern = patternFile();
    const std::string zeros(kFileSize, '\0');
    struct Case {
        const char* what;
        // No value means that there is no file at all; an empty string means a file of zero bytes.
        std::optional<std::string> before;
        std::string after;
    };
    // What was read is kept and the rest filled with zeros. In the third case 1615 bytes are
    // present; 203 zeros complete the sixth record at 1818, and 24 empty records bring the file to
    // 9090.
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
        // The table outlives a case, so without this the records missing from a short file could
        // still hold the texts of the case before.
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
        // Shows that the failed start left a file complete enough to load, and that this second
        // run does not change it.
        EXPECT_EQ(next.exitCode, 0) << c.what;
        EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), c.after)) << c.what;
    }
}

TEST_F(TapesTest, ReadOnlyFileRefusesLoadAndSaveAndStaysAsItWas) {
    const std::string file = patternFile();
    writeFile("zadan3.txt", file);
    test::makeReadOnly("zadan3.txt");
    // Runs without privileges because a privileged user may write to a read-only file, and nothing
    // would be refused. The returned number tells which step went wrong.
    const int code = test::runUnprivileged([] {
        if (test::ioErrorCode(SaveTable) != ioerr::AccessDenied)
            return 1;
        // Loading is refused as well, although it changes nothing, because the file is opened for
        // reading and writing.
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
    // Makes the table differ from the file, so a save that got through would be seen.
    SetVariant(1, changed);
    {
        test::FailingWrites api(12);
        // The failing writes last until the end of this block; the save after it uses the real
        // file access again.
        FileApi::Override guard(api);
        EXPECT_EQ(test::ioErrorCode(SaveTable), ioerr::DiskFull);
    }
    EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    // The failed save must not have harmed the table in memory: the same table, with its changed
    // first record, now reaches the file.
    SaveTable();
    EXPECT_TRUE(
        test::SameBytes(readFile("zadan3.txt"), recordBytes(changed) + file.substr(kRecord)));
}

// A table file on a network drive that goes down at byte `failAt`: reads are served
// from the file's bytes, and the read that reaches `failAt` yields what it got and fails
// as a device does (the stream's error indicator set). The stream handed out is opened
// for writing only, on a scratch file outside the table's folder, so reading it fails.
class FailingDevice : public FileApi {
public:
    explicit FailingDevice(std::size_t failAt) : failAt_(failAt) {}
    ~FailingDevice() override {
        // With an error code passed in, remove does not throw, which a destructor must not do.
        std::error_code ignored;
        std::filesystem::remove(scratch_, ignored);
    }

    std::FILE* open(const std::filesystem::path& path, const char* mode) override {
        // Takes over just the opening for reading and writing that a load makes; other files and
        // modes go to the real file access.
        if (path.filename() != "zadan3.txt" || std::strcmp(mode, "r+b") != 0) {
            return FileApi::open(path, mode);
        }
        bytes_ = readFile(path);
        pos_ = 0;
        // The process number in the name keeps test processes running at the same time from
        // sharing the scratch file.
        scratch_ = std::filesystem::temp_directory_path() /
                   ("orvenda-device-" + std::to_string(test::processId()));
        device_ = FileApi::open(scratch_, "wb");
        return device_;
    }
    std::size_t read(void* buffer, std::size_t size, std::FILE* file) override {
        if (file != device_)
            return FileApi::read(buffer, size, file);
        // Yields the smallest of the bytes asked for, those before the fault and those left in the
        // file. The sizes are unsigned, so the test on failAt_ and the inner min keep the
        // subtractions from wrapping around. With a fault at 3080, a read of 303 bytes at 3030
        // gets 50.
        const std::size_t n =
            pos_ >= failAt_
                ? 0
                : std::min({size, failAt_ - pos_, bytes_.size() - std::min(pos_, bytes_.size())});
        std::memcpy(buffer, bytes_.data() + std::min(pos_, bytes_.size()), n);
        pos_ += n;
        // A read that ends exactly at the fault with all its bytes still succeeds; the one after
        // it gets nothing and fails.
        if (n < size && pos_ >= failAt_) {
            char probe;
            // Reading a stream opened for writing sets its error indicator. It may change errno
            // too, so the wanted code is assigned afterwards.
            [[maybe_unused]] const std::size_t none = std::fread(&probe, 1, 1, file);
            // Its code, 100, is also the run time's "Read beyond end of file".
            errno = ENETDOWN;
        }
        return n;
    }
    int seek(std::FILE* file, long offset) override {
        if (file != device_)
            return FileApi::seek(file, offset);
        // Moves just the position within the served bytes; the scratch stream stays where it is.
        pos_ = static_cast<std::size_t>(offset);
        return 0;
    }
    int close(std::FILE* file) override {
        // Forgets the stream before closing it, since a file opened later could get the same
        // address and be taken for the device.
        if (file == device_)
            device_ = nullptr;
        return FileApi::close(file);
    }

private:
    std::size_t failAt_;
    std::string bytes_;
    std::size_t pos_ = 0;
    std::filesystem::path scratch_;
    std::FILE* device_ = nullptr;
};

TEST_F(TapesTest, ReadFaultInTheMiddleIsNotWrittenBackOverTheFile) {
    const std::string file = patternFile();
    writeFile("zadan3.txt", file);
    // The fault lies at byte 3080, 50 bytes into the eleventh record, after ten whole ones.
    FailingDevice api(10 * kRecord + 50);
    FileApi::Override guard(api);
    const ProgramRun run = runProgram();
    EXPECT_EQ(run.exitCode, 217);
    EXPECT_EQ(run.trace, "-tapes");
    EXPECT_TRUE(runtime::IsRuntimeError217(run.boxes));
    // The end code ran, as the trace shows, yet the file keeps its bytes. A file that is merely
    // short is filled up instead, so the two kinds of failed load must be told apart.
    EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(TapesTest, TextGettersKeepWithinTheirField) {
    struct Case {
        std::uint8_t objekt, regulator, velichiny;  // stored length bytes
    };
    // The last case stores lengths of 150, 101 and 255, more than a field holds; the getters must
    // stop after 100 characters and not run into the next field.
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
    // The neighbouring variant is still empty, so setting variant 9 did not spill over.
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
    // Variants count from 1, so variant 7 begins at 6 * 303 = 1818, and the six records before it
    // stay zero.
    EXPECT_TRUE(test::SameBytes(file.substr(6 * kRecord, kRecord), record));
    EXPECT_TRUE(test::SameBytes(file.substr(0, 6 * kRecord), std::string(6 * kRecord, '\0')));
}

TEST_F(TapesTest, SampleTableHoldsThirtyFilledVariants) {
    const std::string sample = readFile(ORVENDA_SAMPLE_TABLE);
    ASSERT_EQ(sample.size(), kFileSize);
    // Works on a copy in the workspace, so the sample itself is not opened for writing by the
    // load.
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
            // The bytes behind each text must be zero, so the sample carries no leftovers of
            // longer texts.
            EXPECT_TRUE(std::all_of(f->bytes.begin() + f->length, f->bytes.end(), [](char c) {
                return c == '\0';
            })) << k;
        }
        objects.insert(GetObjekt(k));
    }
    // A set keeps equal texts once, so a size of 30 means that no two variants share an object.
    EXPECT_EQ(objects.size(), 30u);
}

// The editor's life with its save held half-way (ORVENDA_HOLD_SAVE): the table loaded
// at start and written back at the end, as the user.
const test::ChildTask kHeldSave("held table save", [](const test::ChildArguments&) {
    return test::runUnprivileged([] {
        LoadTable();
        SaveTable();
        return 0;
    });
});

// Killed inside the save that ends the program, the next start still finds the old
// table or the new one, whole (a file longer than thirty records is cut to thirty by
// the save, so the two differ): an ordinary save is held with its new file not yet in
// place, so the old one stays; a save in place with the file half rewritten, which the
// next start finishes from the journal.
void killedInsideTheSave(bool lockedFolder) {
    namespace fs = std::filesystem;
    fs::create_directory("table");
    fs::permissions("table", fs::perms::all);
    fs::current_path("table");
    const std::string old = patternFile(kFileSize + 100);
    writeFile("zadan3.txt", old);
    fs::permissions("zadan3.txt", fs::perms::all);
    if (lockedFolder)
        test::makeReadOnly(".");
    ASSERT_EQ(test::refusesNewFiles("."), lockedFolder);
    const fs::path marker = fs::absolute("../held");
    test::setEnv("ORVENDA_HOLD_SAVE", marker.string());
    {
        test::ChildProcess editor(kHeldSave);
        for (int wait = 0; wait < 1000 && !fs::exists(marker); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        test::unsetEnv("ORVENDA_HOLD_SAVE");
        ASSERT_TRUE(fs::exists(marker)) << "the save never got half-way";
    }  // killed here, inside its save
    const int next = test::runUnprivileged([] {
        LoadTable();
        return 0;
    });
    EXPECT_EQ(next, 0);
    const std::string expected = lockedFolder ? old.substr(0, kFileSize) : old;
    EXPECT_TRUE(test::SameBytes(readFile("zadan3.txt"), expected));
    test::makeWritable(".");
    fs::current_path("..");
}

TEST_F(TapesTest, KilledInsideItsSaveTheNextStartFindsTheTableWhole) {
    killedInsideTheSave(false);
}

// The table's folder refuses new files, its file may be written (a shared folder set up
// so): the save rewrites the file in place.
TEST_F(TapesTest, KilledInsideASaveInPlaceTheNextStartFindsTheTableWhole) {
    killedInsideTheSave(true);
}

}  // namespace
}  // namespace orv::tapes
