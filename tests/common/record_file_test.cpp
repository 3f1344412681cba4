/*
 * Runs record files against a temporary workspace: the tests create, open or replace a file by a
 * relative name, then compare the bytes left on disk or the error raised. Positions count records,
 * so the byte offset is the seek argument times the record size given at opening. A replacement is
 * created, written and closed, and in an ordinary folder the earlier content stays readable until
 * the close. Failures come from permission bits, short files or a FileApi override that makes a
 * chosen write fail.
 */
#include "common/record_file.h"

#include <gtest/gtest.h>

#include <functional>

#include <cerrno>
#include <cstring>

#include "common/io_error.h"
#include "tests/support/test_support.h"

namespace orv {
namespace {

using test::readFile;
using test::writeFile;

TEST(RecordFile, WritesRecordsAtTheirOffsets) {
    test::TempWorkspace ws;
    auto file = RecordFile::create("t.bin", 3);
    // Record 1 of size 3 starts at byte 3, so "def" goes to bytes 3 to 5 before record 0 fills
    // bytes 0 to 2.
    file.seek(1);
    file.write("def");
    file.seek(0);
    file.write("abc");
    file.close();
    EXPECT_EQ(readFile("t.bin"), "abcdef");
}

TEST(RecordFile, MissingFileIsNotFound) {
    test::TempWorkspace ws;
    EXPECT_EQ(test::ioErrorCode([] { RecordFile::openExisting("none.bin", 3); }),
              ioerr::FileNotFound);
    // A failed open must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists("none.bin"));
}

// Eight bytes hold two whole records and a piece: record 2 starts at byte 6, where only "gh" is
// left. The read throws, yet those two bytes are delivered and the third keeps its 'x'.
TEST(RecordFile, ShortReadKeepsWhatItGot) {
    test::TempWorkspace ws;
    writeFile("t.bin", "abcdefgh");
    auto file = RecordFile::openExisting("t.bin", 3);
    char record[3] = {'x', 'x', 'x'};
    file.seek(2);
    try {
        file.read(record);
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), 100);
        EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
    EXPECT_EQ(std::string(record, 3), "ghx");
}

TEST(RecordFile, ReadOnlyFileRefusesOpenAndReplacement) {
    test::TempWorkspace ws;
    writeFile("t.bin", "abc");
    test::makeReadOnly("t.bin");
    // A superuser passes permission checks, so the attempts run without those rights. Both
    // outcomes are folded into one number, 0 when both were refused.
    const int code = test::runUnprivileged([] {
        const int open = test::ioErrorCode([] { RecordFile::openExisting("t.bin", 3); });
        const int replace = test::ioErrorCode([] { RecordFile::createReplacing("t.bin", 3); });
        return open == ioerr::AccessDenied && replace == ioerr::AccessDenied ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile("t.bin"), "abc");
}

TEST(RecordFile, ReplacementTakesPlaceOnlyWhenClosed) {
    test::TempWorkspace ws;
    writeFile("t.bin", "old");
    auto file = RecordFile::createReplacing("t.bin", 3);
    file.write("new");
    EXPECT_EQ(readFile("t.bin"), "old");
    file.close();
    EXPECT_EQ(readFile("t.bin"), "new");
    // A single entry shows that the close leaves no working file beside the new one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST(RecordFile, ReplacementInAReadOnlyFolderRewritesInPlace) {
    test::TempWorkspace ws;
    std::filesystem::create_directory("dir");
    writeFile("dir/t.bin", "old");
    // The file itself stays writable for everyone; it is the folder that refuses new entries,
    // which leaves rewriting in place as the way through.
    std::filesystem::permissions("dir/t.bin", std::filesystem::perms::all);
    test::makeReadOnly("dir");
    const int code = test::runUnprivileged([] {
        auto file = RecordFile::createReplacing("dir/t.bin", 3);
        file.write("new");
        file.close();
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile("dir/t.bin"), "new");
}

TEST(RecordFile, ReplacementKeepsRightsAndLinks) {
    namespace fs = std::filesystem;
    test::TempWorkspace ws;
    writeFile("t.bin", "old");
    fs::permissions("t.bin", fs::perms::owner_read | fs::perms::owner_write);
    writeFile("target.bin", "old");
    fs::create_symlink("target.bin", "link.bin");
    for (const char* name : {"t.bin", "link.bin"}) {
        auto file = RecordFile::createReplacing(name, 3);
        file.write("new");
        file.close();
    }
    EXPECT_EQ(readFile("t.bin"), "new");
    EXPECT_EQ(fs::status("t.bin").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_symlink("link.bin"));
    EXPECT_EQ(readFile("target.bin"), "new");
    // The three entries are t.bin, target.bin and link.bin; replacing through the link changes its
    // target and keeps the link.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 3);
}

TEST(RecordFile, FailedReplacementLeavesTheEarlierFile) {
    test::TempWorkspace ws;
    writeFile("t.bin", "oldold");
    test::FailingWrites api(2);
    FileApi::Override guard(api);
    {
        // The file leaves this scope without a close, so the checks below see what abandoning a
        // replacement leaves on disk.
        auto file = RecordFile::createReplacing("t.bin", 3);
        file.write("new");
        EXPECT_EQ(test::ioErrorCode([&] { file.write("new"); }), ioerr::DiskFull);
    }
    EXPECT_EQ(readFile("t.bin"), "oldold");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

// The run time's texts name no file; the error carries it for the line beside the report.
TEST(RecordFile, FailuresNameTheirFile) {
    test::TempWorkspace ws;
    test::writeFile("t.bin", std::string(6, 'x'));
    const auto fileOf = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const IoError& error) {
            return error.file().generic_string();
        }
        return std::string("no failure");
    };
    char record[4] = {};
    EXPECT_EQ(fileOf([] { RecordFile::openExisting("missing.bin", 4); }), "missing.bin");
    EXPECT_EQ(fileOf([&] {
                  // Six bytes in records of four: record 1 starts at byte 4 and has two bytes
                  // left, so the read fails.
                  RecordFile file = RecordFile::openExisting("t.bin", 4);
                  file.seek(1);
                  file.read(record);
              }),
              "t.bin");
    test::FailingWrites full(1);
    const FileApi::Override filling(full);
    EXPECT_EQ(fileOf([&] {
                  RecordFile file = RecordFile::createReplacing("t.bin", 4);
                  file.write(record);
                  file.close();
              }),
              "t.bin");
    test::FailingWrites fullAgain(1);
    const FileApi::Override fillingAgain(fullAgain);
    EXPECT_EQ(fileOf([] { replaceFileContents("new.bin", "abc"); }), "new.bin");
}

}  // namespace
}  // namespace orv
