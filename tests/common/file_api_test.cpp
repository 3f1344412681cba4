/*
 * Checks what FileApi says about files on disk: the stamps that tell whether a file is still the
 * same, and reads that give either the whole content or an error. Each case works in a temporary
 * workspace and asks whichever FileApi is current, so the last one can put a failing
 * implementation in its place. A stamp is compared in two ways: equality says that two stamps
 * match, while vouchesFor also demands that the file had settled when the stamp was taken.
 */
#include "common/file_api.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::writeFile;

// No stamp at all is a failure of the call and fails the case; a file that is not there still has
// a stamp, of the kind Missing. The default stamp returned after a failure lets the case go on.
FileStamp stampOf(const fs::path& path) {
    const std::optional<FileStamp> stamp = FileApi::current().stamp(path);
    EXPECT_TRUE(stamp) << path;
    return stamp.value_or(FileStamp{});
}

TEST(FileStamps, SayWhatIsThere) {
    test::TempWorkspace ws;
    writeFile("file.bin", std::string(1234, 'x'));
    fs::create_directory("folder");
    struct Case {
        const char* path;
        FileStamp::Kind kind;
        std::uint64_t size;
    };
    const Case cases[] = {{"file.bin", FileStamp::Kind::Regular, 1234},
                          {"folder", FileStamp::Kind::Folder, 0},
                          {"missing.bin", FileStamp::Kind::Missing, 0},
                          {"missing/file.bin", FileStamp::Kind::Missing, 0}};
    for (const Case& c : cases) {
        const FileStamp stamp = stampOf(c.path);
        EXPECT_EQ(stamp.kind, c.kind) << c.path;
        // The size is compared for regular files only, so the zeros given for the other kinds are
        // not checked.
        if (c.kind == FileStamp::Kind::Regular) {
            EXPECT_EQ(stamp.size, c.size) << c.path;
        }
    }
}

TEST(FileStamps, TellAReplacedFileOfTheSameSizeAndTime) {
    test::TempWorkspace ws;
    // Both contents have five bytes, so the size cannot give the replacement away.
    writeFile("file.bin", "first");
    writeFile("other.bin", "other");
    // A whole second, which every system's clock can set.
    const auto modified = std::chrono::floor<std::chrono::seconds>(fs::last_write_time("file.bin"));
    fs::last_write_time("file.bin", modified);
    fs::last_write_time("other.bin", modified);
    const FileStamp before = stampOf("file.bin");
    EXPECT_EQ(stampOf("file.bin"), before);
    // Another file now stands under the name, with equal size and time, so the stamps have to
    // differ in something else.
    fs::rename("other.bin", "file.bin");
    const FileStamp after = stampOf("file.bin");
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.modified, before.modified);
    EXPECT_NE(after, before);
}

// A stamp vouches for the file only once its last change lies far enough back that a
// coarse clock has ticked since.
TEST(FileStamps, VouchOnlyOnceTheFileHasSettled) {
    test::TempWorkspace ws;
    writeFile("file.bin", "content");
    const FileStamp fresh = stampOf("file.bin");
    EXPECT_FALSE(fresh.settled);
    EXPECT_FALSE(fresh.vouchesFor(stampOf("file.bin")));

    // Moving the time ten seconds back spares the case a real wait.
    fs::last_write_time("file.bin", fs::last_write_time("file.bin") - std::chrono::seconds(10));
    const FileStamp settled = stampOf("file.bin");
    EXPECT_TRUE(settled.settled);
    EXPECT_TRUE(settled.vouchesFor(stampOf("file.bin")));
    // "changed" is as long as "content", so it is not the size that reveals the new content.
    writeFile("file.bin", "changed");
    EXPECT_FALSE(settled.vouchesFor(stampOf("file.bin")));
}

TEST(FileApiReads, ReadTheWholeFileOrSayWhyNot) {
    test::TempWorkspace ws;
    const std::string large(200000, '\xA9');
    writeFile("large.bin", large);
    writeFile("empty.bin", "");
    std::string bytes;
    FileApi& api = FileApi::current();
    ASSERT_EQ(api.readWhole("large.bin", bytes), 0);
    EXPECT_EQ(bytes, large);
    // The string still holds the 200000 bytes of the read before, so an empty file must clear it.
    ASSERT_EQ(api.readWhole("empty.bin", bytes), 0);
    EXPECT_EQ(bytes, "");
    // Cleared first, so that the code checked below can only come from this read.
    errno = 0;
    EXPECT_EQ(api.readWhole("missing.bin", bytes), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileApiReads, AFailingReadFailsTheWholeRead) {
    test::TempWorkspace ws;
    writeFile("file.bin", "content");
    writeFile("other.bin", "other");
    test::FailingReads api("file.bin");
    // The failing implementation is the current one for as long as the guard lives.
    FileApi::Override guard(api);
    std::string bytes;
    errno = 0;
    EXPECT_EQ(FileApi::current().readWhole("file.bin", bytes), -1);
    EXPECT_EQ(errno, EIO);
    // Only the named file fails; a read of another one still works after the error.
    ASSERT_EQ(FileApi::current().readWhole("other.bin", bytes), 0);
    EXPECT_EQ(bytes, "other");
}

}  // namespace
}  // namespace orv
