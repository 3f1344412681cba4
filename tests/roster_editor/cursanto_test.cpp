/*
 * Checks how the global Roster travels between memory, the built-in tables of text_fam and the
 * working file curso.ASM. The fixture gives its tests a temporary machine folder, a zeroed Roster
 * and a started instal_; a test then opens the roster, changes it or the file on disk, and loads
 * or saves. Many results are compared as raw bytes, so leftovers behind a short text count as much
 * as the text. Failures come from substituted FileApi objects, from permissions, or from child
 * processes stopped in the middle of a store.
 */
#include "roster_editor/cursanto_.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "common/io_error.h"
#include "common/record_file.h"
#include "platform/runtime/modules.h"
#include "roster_editor/instal_.h"
#include "roster_editor/text_fam.h"
#include "roster_editor/write_fam.h"
#include "tests/support/boxes.h"
#include "tests/support/child_process.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace orv::cursanto_ {
namespace {

using test::readFile;
using test::writeFile;

// A record is a group name of a length byte and 5 characters, then 30 surnames of a length byte
// and 40 characters: 6 + 30 * 41 = 1236. Six of them make 7416 bytes.
constexpr std::size_t kFileSize = 6 * 1236;

std::string rosterBytes() {
    return std::string(reinterpret_cast<const char*>(Roster.data()), sizeof Roster);
}

// Six records of arbitrary bytes, length bytes included.
std::string patternFile(std::size_t size, char seed = 1) {
    std::string bytes(size, '\0');
    // The pattern repeats after 251 bytes, and 1236 is not a multiple of 251, so the six records
    // differ and one loaded into the wrong place shows. With seed 1, bytes 0, 1 and 36 are 1, 8
    // and 2.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 251);
    return bytes;
}

std::string builtInRosterBytes() {
    const auto saved = Roster;
    // Cleared first because the copy leaves the bytes behind each text alone; otherwise the result
    // would depend on what the calling test had put there.
    Roster = {};
    CopyBuiltInRoster();
    std::string bytes = rosterBytes();
    Roster = saved;
    return bytes;
}

class RosterTest : public testing::Test {
protected:
    void SetUp() override {
        // Roster is a global that outlives a test, so the bytes of the former one must go first.
        Roster = {};
        instal_::Start();
    }
    void TearDown() override {
        FinishFile();
        instal_::Finish();
    }
    std::filesystem::path workDirectory() const {
        return ws.machine() / "drive_c" / "Program Files" / "Microsoft Office" / "kelvo4";
    }
    std::filesystem::path workFile() const { return workDirectory() / "curso.ASM"; }

    test::TempWorkspace ws;
};

// Opening alone writes no file: the texts come from text_fam, and curso.ASM appears only with a
// save.
TEST_F(RosterTest, WithoutWorkingFileStartsFromTheBuiltInRoster) {
    OpenRoster();
    EXPECT_EQ(RosterFilePath, "c:\\Program Files\\Microsoft Office\\kelvo4\\curso.ASM");
    EXPECT_TRUE(std::filesystem::is_directory(workDirectory()));
    EXPECT_FALSE(std::filesystem::exists(workFile()));
    for (std::uint8_t g = 1; g <= 6; ++g) {
        EXPECT_EQ(GroupName(g), text_fam::RIO5[g - 1].str());
        for (std::uint8_t p = 1; p <= 30; ++p) {
            EXPECT_EQ(Surname(g, p), text_fam::RIO4[g - 1][p - 1].str());
            EXPECT_EQ(BuiltInSurname(g, p), text_fam::RIO4[g - 1][p - 1].str());
        }
    }
}

TEST_F(RosterTest, CopyingTheBuiltInRosterKeepsBytesAfterEachText) {
    Roster[0].nazv.assign("ABCDE");
    Roster[0].fam[0].assign(std::string(40, 'x'));
    CopyBuiltInRoster();
    const std::size_t length = text_fam::RIO4[0][0].length;
    // A built-in surname of n characters must leave 40 - n of the x's standing; one of full length
    // would leave nothing to check.
    ASSERT_LT(length, 40u);
    EXPECT_EQ(Surname(1, 1), text_fam::RIO4[0][0].str());
    EXPECT_EQ(std::string(Roster[0].fam[0].bytes.data() + length, 40 - length),
              std::string(40 - length, 'x'));
    // bytes begins after the length byte, so index 4 is the fifth character, which a shorter group
    // name does not overwrite.
    EXPECT_EQ(Roster[0].nazv.bytes[4], 'E');
}

TEST_F(RosterTest, WholeWorkingFileLoadsAndIsSavedByteForByte) {
    const std::string file = patternFile(kFileSize);
    writeFile(workFile(), file + "trailing bytes are ignored");
    OpenRoster();
    EXPECT_TRUE(test::SameBytes(rosterBytes(), file));
    // The save writes the 7416 bytes of the records and nothing more, so the trailing text is gone
    // from the file afterwards.
    SaveRoster();
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(workDirectory()), {}), 1);
}

// OpenRoster raises inside the module list, so run gives 217 and neither the windows nor the body
// start. The finishing steps still run in reverse order, that of cursanto_ included although its
// start failed.
TEST_F(RosterTest, ShortWorkingFileAtStartEndsTheProgramBeforeAnyWindow) {
    const std::string file = patternFile(kFileSize - 1);
    std::filesystem::create_directories(workDirectory());
    writeFile(workFile(), file);
    instal_::Finish();
    // Static so that the lambdas reach it without a capture; it would keep its text if the test
    // were repeated, hence the clear.
    static std::string trace;
    trace.clear();
    runtime::ModuleList modules({
        {"instal_", instal_::Start,
         [] {
             trace += "-instal_(" + instal_::WorkDirectory + ")";
             instal_::Finish();
         }},
        {"cursanto_", OpenRoster,
         [] {
             trace += "-cursanto_(" + RosterFilePath + ")";
             FinishFile();
         }},
        {"windows", [] { trace += "+windows"; }, nullptr},
    });
    runtime::BoxRecorder boxes;
    EXPECT_EQ(modules.run([] { trace += "+body"; }), 217);
    EXPECT_EQ(trace,
              "-cursanto_(c:\\Program Files\\Microsoft Office\\kelvo4\\curso.ASM)"
              "-instal_(c:\\Program Files\\Microsoft Office\\kelvo4)");
    EXPECT_TRUE(RosterFilePath.empty());
    EXPECT_TRUE(instal_::WorkDirectory.empty());
    EXPECT_TRUE(runtime::IsRuntimeError217(boxes.boxes()));
    // The file lacks its last byte and SetUp zeroed the Roster, so the one byte that was not read
    // is still 0.
    EXPECT_TRUE(test::SameBytes(rosterBytes(), file + '\0'));
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), file));
}

TEST_F(RosterTest, LoadFromShortFileFillsWhatIsThereAndRaisesEndOfFile) {
    const std::string before = patternFile(kFileSize, 'a');
    // Two whole records and 100 bytes of the third, 2572 bytes in all. The partial record is taken
    // over too, and the old contents stay from byte 2572 on.
    const std::string file = patternFile(2 * 1236 + 100, 'Z');
    OpenRoster();  // no file yet: the roster stays the built-in one
    std::memcpy(Roster.data(), before.data(), before.size());
    writeFile(workFile(), file);
    try {
        LoadRoster();
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), ioerr::ReadBeyondEnd);
        EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
    EXPECT_TRUE(test::SameBytes(rosterBytes(), file + before.substr(file.size())));
}

// Fails the n-th positioning of a file.
class FailingSeek : public FileApi {
public:
    explicit FailingSeek(int failOn) : failOn_(failOn) {}
    int seek(std::FILE* file, long offset) override {
        // The chosen call never reaches the real seek, so the file keeps its position; errno
        // carries the code that the IoError must show.
        if (++seeks_ == failOn_) {
            errno = EIO;
            return -1;
        }
        return FileApi::seek(file, offset);
    }

private:
    int failOn_;
    int seeks_ = 0;
};

TEST_F(RosterTest, LoadRunsEveryStepAndRaisesTheErrorAtTheEnd) {
    const std::string file = patternFile(kFileSize);
    OpenRoster();
    writeFile(workFile(), file);
    // Reading record 1 has already moved the file to offset 1236, where record 2 begins. A load
    // that gave up at the error would leave records 2 to 6 built-in.
    FailingSeek api(2);
    FileApi::Override guard(api);
    try {
        LoadRoster();
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), EIO);
    }
    // The failed positioning left the file at record 2 anyway, so all six loaded.
    EXPECT_TRUE(test::SameBytes(rosterBytes(), file));
}

TEST_F(RosterTest, LoadWithoutFileLeavesTheRosterAlone) {
    OpenRoster();
    SetSurname(2, 3, "Changed");
    // A missing file is no error here, and the load must not fall back to the built-in texts, or
    // the edit would be lost.
    LoadRoster();
    EXPECT_EQ(Surname(2, 3), "Changed");
}

TEST_F(RosterTest, SettersCutTextsAndKeepTheRestOfTheRecord) {
    OpenRoster();
    SetGroupName(2, "ABCDEFG");
    EXPECT_EQ(GroupName(2), "ABCDE");
    SetSurname(4, 7, std::string(45, 's') + "tail");
    EXPECT_EQ(Surname(4, 7), std::string(40, 's'));
    SetSurname(4, 8, std::string(300, 'q'));
    EXPECT_EQ(Surname(4, 8), std::string(40, 'q'));
    EXPECT_EQ(GroupNameAndSurname(4, 7), std::make_pair(GroupName(4), std::string(40, 's')));

    // A shorter name leaves the old text's tail in the field, and the save writes it.
    SetGroupName(1, "2511");
    SetGroupName(1, "252");
    EXPECT_EQ(GroupName(1), "252");
    SaveRoster();
    const std::string file = readFile(workFile());
    ASSERT_EQ(file.size(), kFileSize);
    // "2511" is stored as length 4 and four digits; "252" then replaces the length and three
    // digits, giving 3, '2', '5', '2', '1'. The literal is in two pieces because the digits would
    // otherwise be read as part of the hexadecimal escape.
    EXPECT_EQ(file.substr(0, 5), std::string("\x03"
                                             "2521"));
    EXPECT_TRUE(test::SameBytes(file, rosterBytes()));
}

TEST(DefaultGroupName, GivesRowsOneToSixAndNothingElse) {
    // Rows 1 to 6 give 250 plus the row; 0 and 7 lie just outside, and 255 is the largest value
    // the parameter holds.
    const std::pair<int, const char*> cases[] = {{0, ""},    {1, "251"}, {3, "253"},
                                                 {6, "256"}, {7, ""},    {255, ""}};
    for (const auto& [row, name] : cases) {
        EXPECT_EQ(DefaultGroupName(static_cast<std::uint8_t>(row)), name) << row;
    }
}

TEST_F(RosterTest, FirstSaveCreatesTheWorkingDirectory) {
    OpenRoster();
    std::filesystem::remove_all(ws.machine() / "drive_c");
    SaveRoster();
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), builtInRosterBytes()));
}

// On a machine whose path to the working file is Cyrillic (a Russian user's folder).
TEST_F(RosterTest, UnderACyrillicFolderTheWorkingFileIsMadeSavedAndRead) {
    const std::filesystem::path machine = ws.root() / u8"Машина";
    test::setEnv("ORVENDA_MACHINE_DIR", machine.string());
    instal_::Start();
    OpenRoster();
    SetSurname(1, 1, test::cp("Ёлкин А.Б."));
    SaveRoster();
    const std::filesystem::path file =
        machine / "drive_c" / "Program Files" / "Microsoft Office" / "kelvo4" / "curso.ASM";
    EXPECT_TRUE(test::SameBytes(readFile(file), rosterBytes()));
    // Emptied so that the surname checked below can only have come from the file.
    Roster = {};
    LoadRoster();
    EXPECT_EQ(Surname(1, 1), test::cp("Ёлкин А.Б."));
}

TEST_F(RosterTest, WorkingDirectoryThatCannotBeMadeFallsBackAndFailsTheSave) {
    std::filesystem::remove_all(ws.machine() / "drive_c");
    // With a plain file in the place of drive_c no folder can be made below it. Start and open get
    // by with that; the save is what raises the error.
    writeFile(ws.machine() / "drive_c", "a file where the drive should be");
    instal_::Start();
    OpenRoster();
    EXPECT_TRUE(test::SameBytes(rosterBytes(), builtInRosterBytes()));
    EXPECT_EQ(test::ioErrorCode(SaveRoster), ioerr::PathNotFound);
}

TEST_F(RosterTest, ReadOnlyWorkingFileGivesTheBuiltInRosterAndRefusesTheSave) {
    const std::string file = patternFile(kFileSize);
    std::filesystem::create_directories(workDirectory());
    writeFile(workFile(), file);
    test::makeReadOnly(workFile());
    // Root passes over permission bits, so the steps run without privileges. The code tells what
    // failed: 1 for a roster other than the built-in one, 2 for a save not refused with
    // AccessDenied.
    const int code = test::runUnprivileged([&] {
        OpenRoster();
        if (rosterBytes() != builtInRosterBytes())
            return 1;
        if (test::ioErrorCode(SaveRoster) != ioerr::AccessDenied)
            return 2;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), file));
}

// Fails the n-th write with "disk full" and counts the files opened and closed.
class CountingFailingWrites : public test::FailingWrites {
public:
    using FailingWrites::FailingWrites;
    std::FILE* open(const std::filesystem::path& path, const char* mode) override {
        return counted(FileApi::open(path, mode));
    }
    std::FILE* createNew(const std::filesystem::path& path) override {
        return counted(FileApi::createNew(path));
    }
    int close(std::FILE* file) override {
        ++closed;
        return FileApi::close(file);
    }
    int opened = 0;
    int closed = 0;

private:
    std::FILE* counted(std::FILE* file) {
        // A failed open leaves nothing to close and is not counted, so opened and closed can be
        // compared directly.
        if (file != nullptr)
            ++opened;
        return file;
    }
};

TEST_F(RosterTest, FailedSaveKeepsTheFileAndReleasesItForTheNextSave) {
    const std::string file = patternFile(kFileSize);
    std::filesystem::create_directories(workDirectory());
    writeFile(workFile(), file);
    OpenRoster();
    SetSurname(3, 3, "Changed");
    {
        // The fourth write fails after three have gone through, so a save straight into curso.ASM
        // would leave it changed in part.
        CountingFailingWrites api(4);
        FileApi::Override guard(api);
        EXPECT_EQ(test::ioErrorCode(SaveRoster), ioerr::DiskFull);
        EXPECT_EQ(api.opened, 1);
        EXPECT_EQ(api.closed, 1);
    }
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(workDirectory()), {}), 1);
    // The substitute went with its block, and the edit is still in the Roster, so this save writes
    // it.
    SaveRoster();
    EXPECT_TRUE(test::SameBytes(readFile(workFile()), rosterBytes()));
    EXPECT_EQ(Surname(3, 3), "Changed");
}

// The composition window's last store: the edits set, the working file stored, the unit
// exported; stopped right after the n-th change to a file (n = 0: not stopped), as the
// user, who may not write the working folder when `args[1]` is "locked".
const test::ChildTask kStoppedStore("stopped roster store", [](const test::ChildArguments& args) {
    const int stopAfter = std::stoi(args[0]);
    return test::runUnprivileged([&] {
        instal_::Start();
        OpenRoster();
        for (std::uint8_t p = 1; p <= kPlaces; ++p) SetSurname(2, p, "Stored " + std::to_string(p));
        SetGroupName(2, "NEW");
        test::StopAfterChanges stops(stopAfter);
        // Installed after the opening and the edits, so the count starts with the save; when
        // stopAfter is 0 it stays empty and the store runs to its end.
        std::optional<FileApi::Override> stopping;
        if (stopAfter > 0)
            stopping.emplace(stops);
        SaveRoster();
        write_fam::ExportRosterUnit();
        return 0;
    });
});

// Kept for a look: the bytes of a file that was neither the old one nor the new one.
std::string keep(const std::filesystem::path& file, const std::string& what, int round) {
    const std::filesystem::path kept =
        test::scratchFolder() / ("orvenda-kept-" + what + "-" + std::to_string(round));
    std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing);
    return kept.string();
}

// Stops the store after each change it makes in turn; the next start must find the
// working file and the unit each old or new, whole.
void storeStoppedAtEveryChange(const std::filesystem::path& workDirectory, bool locked) {
    namespace fs = std::filesystem;
    const fs::path work = workDirectory / "curso.ASM";
    const fs::path unit = "text_fam.pas";
    const std::string oldRoster = patternFile(kFileSize);
    const std::string oldUnit = "unit text_fam; { before }\r\n";
    // The file in a folder that refuses new ones may still be written, by root too.
    const auto reset = [&] {
        writeFile(work, oldRoster);
        writeFile(unit, oldUnit);
        fs::permissions(work, fs::perms::all);
        fs::permissions(unit, fs::perms::all);
    };
    const auto nextStart = [&] {
        // What the editor's next start does first: open the working file.
        return test::runUnprivileged([&] {
            // Done before the files are read for comparison, so whatever the opening does to an
            // interrupted file is part of the result.
            RecordFile::openExisting(work, 1236).close();
            return 0;
        });
    };
    fs::create_directories(workDirectory);
    // Opens the way for the unprivileged child: the working folder and its parents get full
    // permissions, up to but not including "machine". For the fixture's path these are kelvo4,
    // Microsoft Office, Program Files and drive_c.
    for (fs::path folder = workDirectory;
         folder != fs::current_path().root_path() && folder.has_relative_path() &&
         folder.filename() != "machine";
         folder = folder.parent_path()) {
        fs::permissions(folder, fs::perms::all);
    }
    reset();
    if (locked)
        test::makeReadOnly(workDirectory);
    // Confirms the setting itself: if a locked folder still took new files, the locked run would
    // only repeat the open one.
    ASSERT_EQ(test::refusesNewFiles(workDirectory), locked);
    test::ChildProcess whole(kStoppedStore, {"0", locked ? "locked" : "open"});
    ASSERT_EQ(whole.wait(), 0);
    const std::string newRoster = readFile(work);
    const std::string newUnit = readFile(unit);
    // Old and new must differ, or the comparisons below could not tell which of the two was found.
    ASSERT_NE(newRoster, oldRoster);
    ASSERT_NE(newUnit, oldUnit);
    // The working file is saved before the unit is exported, so a new unit beside an old roster
    // must not turn up in this set.
    std::set<std::pair<bool, bool>> seen;  // (roster new, unit new)
    // The number of changes is not known beforehand: the stop moves on by one until a store ends
    // with 0, having made fewer changes than the limit. That last round is recorded too and gives
    // the pair with both files new.
    for (int stop = 1;; ++stop) {
        reset();
        test::ChildProcess store(kStoppedStore, {std::to_string(stop), locked ? "locked" : "open"});
        const int code = store.wait();
        ASSERT_TRUE(code == 0 || code == test::StopAfterChanges::kStopped) << code;
        ASSERT_EQ(nextStart(), 0);
        const std::string roster = readFile(work);
        const std::string exported = readFile(unit);
        EXPECT_TRUE(roster == oldRoster || roster == newRoster)
            << "stopped after change " << stop << ", kept as " << keep(work, "curso.ASM", stop);
        EXPECT_TRUE(exported == oldUnit || exported == newUnit)
            << "stopped after change " << stop << ", kept as " << keep(unit, "text_fam.pas", stop);
        seen.insert({roster == newRoster, exported == newUnit});
        if (code == 0)
            break;
        // Keeps a store that never ends normally from looping for ever.
        ASSERT_LT(stop, 300);
    }
    test::makeWritable(workDirectory);
    // Stopped before anything, between the two files, and after both.
    EXPECT_EQ(seen, (std::set<std::pair<bool, bool>>{{false, false}, {true, false}, {true, true}}));
}

TEST_F(RosterTest, AStoreStoppedAnywhereLeavesEachFileOldOrNew) {
    storeStoppedAtEveryChange(workDirectory(), false);
}

// The working folder under Program Files, which a standard user may not write: the
// working file is rewritten in place.
TEST_F(RosterTest, AStoreInPlaceStoppedAnywhereLeavesEachFileOldOrNew) {
    storeStoppedAtEveryChange(workDirectory(), true);
}

}  // namespace
}  // namespace orv::cursanto_
