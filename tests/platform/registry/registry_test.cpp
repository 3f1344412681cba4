/*
 * Exercises the registry wrapper against the text file that holds HKEY_LOCAL_MACHINE, judging it
 * both by what its calls return and by the exact bytes left on disk. A test either seeds the file
 * or lets OpenKey create it, then reads and writes values below the key that is open; without an
 * open key, value calls fail. Cases about access rights run in an unprivileged child, whose exit
 * code names the step that went wrong. Cases about input and output errors swap in a failing file
 * API for the length of a block, then check that the earlier file survived.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/cp1251.h"
#include "tests/support/test_support.h"

namespace orv::registry {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// GoogleTest builds a new fixture object for each test, so each starts with its own workspace and
// no hive file until it stores one or opens a key with creation allowed.
class RegistryTest : public testing::Test {
protected:
    fs::path hive() const { return workspace_.machine() / "HKLM.reg"; }
    // Texts in the tests use bare \n and gain their CR LF here. What stored() returns is raw, so
    // an expected text has to pass through test::crlf as well.
    void store(std::string_view text) { writeFile(hive(), test::crlf(text)); }
    std::string stored() const { return readFile(hive()); }

    // A key with one value, as the tests of stored values need it.
    void storeValue(std::string_view line) {
        // Just the deepest key gets a section. Opening it still works, so parent keys need no
        // sections of their own in a file that is read.
        store("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\n" + std::string(line) +
              "\n\n");
    }

    test::TempWorkspace workspace_;
};

TEST_F(RegistryTest, CreatesKeysFromTheRootAndBelowTheOpenKey) {
    Registry registry;
    // Without the create flag a missing key is a plain false, and the attempt must not leave an
    // empty hive behind.
    EXPECT_FALSE(registry.OpenKey("\\SOFTWARE\\orvenda5\\", false));
    EXPECT_FALSE(fs::exists(hive()));
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\", true));
    // The leading backslash means "from the root" and is dropped, while the trailing one is kept
    // as given.
    EXPECT_EQ(registry.CurrentPath(), "SOFTWARE\\orvenda5\\");
    EXPECT_FALSE(registry.KeyExists("INF"));
    ASSERT_TRUE(registry.OpenKey("INF", true));  // below the open key
    // A relative name is joined with a further backslash. The kept trailing one therefore shows up
    // doubled, and the path must still lead to the same key.
    EXPECT_EQ(registry.CurrentPath(), "SOFTWARE\\orvenda5\\\\INF");
    // An absolute path ignores the open key, and key names match in any case.
    EXPECT_TRUE(registry.KeyExists("\\software\\ORVENDA5\\inf"));
    EXPECT_FALSE(registry.KeyExists("INF"));  // that would be ...\INF\INF
    registry.WriteInteger("zadan", 2);
    // Creating a deep key writes a section for each ancestor too, parents first, with an empty
    // line after each section.
    EXPECT_EQ(stored(), test::crlf("REGEDIT4\n\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5]\n\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\n"
                                   "\"zadan\"=dword:00000002\n\n"));
    registry.CloseKey();
    EXPECT_EQ(registry.CurrentPath(), "");
    // With no key open a plain name is taken from the root.
    EXPECT_TRUE(registry.KeyExists("SOFTWARE"));
    // No leading backslash is needed here: with no key open, the path counts from the root.
    ASSERT_TRUE(registry.OpenKey("SOFTWARE\\orvenda5\\INF", false));
    EXPECT_EQ(registry.ReadInteger("ZADAN"), 2);
}

TEST_F(RegistryTest, AFailedOpenKeepsTheOpenKey) {
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", true));
    EXPECT_FALSE(registry.OpenKey("\\SOFTWARE\\missing", false));
    EXPECT_EQ(registry.CurrentPath(), "SOFTWARE\\orvenda5\\INF");
    // Writing and reading back proves that the earlier key is still usable, not merely that its
    // path is still reported.
    registry.WriteFloat("pecats", 1.0);
    EXPECT_DOUBLE_EQ(registry.ReadFloat("pecats"), 1.0);
}

TEST_F(RegistryTest, WritesNumbersInRegeditForm) {
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", true));
    registry.WriteFloat("pecats", 1.0);
    // Negative numbers are stored as two's complement: -2 becomes fffffffe and must come back as
    // -2.
    registry.WriteInteger("zadan", -2);
    // The zero byte in the middle shows that the length decides how much is stored, not a
    // terminator.
    const std::uint8_t blob[3] = {0xAB, 0x00, 0x7F};
    registry.WriteBinaryData("blob", blob, sizeof blob);
    registry.WriteFloat("pecats", 3.0);  // replaced where it stands
    // A float is its eight bytes, lowest first: 3.0 is 0x4008000000000000, hence
    // 00,00,00,00,00,00,08,40. Values keep the order of their first writing, so "pecats" stays
    // ahead of "zadan" after its second write.
    EXPECT_EQ(stored(), test::crlf("REGEDIT4\n\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5]\n\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\n"
                                   "\"pecats\"=hex:00,00,00,00,00,00,08,40\n"
                                   "\"zadan\"=dword:fffffffe\n"
                                   "\"blob\"=hex:ab,00,7f\n\n"));
    EXPECT_EQ(registry.ReadInteger("zadan"), -2);
    EXPECT_DOUBLE_EQ(registry.ReadFloat("pecats"), 3.0);
    std::uint8_t back[3] = {};
    registry.ReadBinaryData("blob", back, sizeof back);
    EXPECT_EQ(back[0], 0xAB);
    EXPECT_EQ(back[2], 0x7F);
    EXPECT_TRUE(registry.ValueExists("Blob"));
    EXPECT_FALSE(registry.ValueExists("none"));
}

TEST_F(RegistryTest, KeepsWhatElseTheFileHolds) {
    // Holds what the wrapper has no call for here but must carry through a save unchanged: a
    // comment, escaped quotes and backslashes, another hex type, and a value continued over two
    // lines.
    const std::string other =
        "REGEDIT4\n\n"
        "; kept\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
        "\"text\"=\"a \\\"b\\\" \\\\c\"\n"
        "\"list\"=hex(7):61,00,00\n"
        "\"long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
        "  16,17,18,19,1a,1b,1c,1d,1e,1f\n\n";
    store(other);
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", true));
    registry.WriteInteger("zadan", 7);
    // The new keys go to the end and take the spelling already in the file, "Software", although
    // "SOFTWARE" was asked for. That key is known through its child "Other", so it gets no section
    // of its own.
    EXPECT_EQ(stored(), test::crlf(other + "[HKEY_LOCAL_MACHINE\\Software\\orvenda5]\n\n"
                                           "[HKEY_LOCAL_MACHINE\\Software\\orvenda5\\INF]\n"
                                           "\"zadan\"=dword:00000007\n\n"));
}

TEST_F(RegistryTest, CyrillicNamesAreUtf8InTheFile) {
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(cp1251::fromUtf8("\\SOFTWARE\\Ключ"), true));
    registry.WriteInteger(cp1251::fromUtf8("Значение"), 1);
    // The caller's strings are CP1251 and the file is UTF-8. Matching regardless of case has to
    // cover Cyrillic letters as well as Latin ones.
    EXPECT_EQ(registry.ReadInteger(cp1251::fromUtf8("ЗНАЧЕНИЕ")), 1);
    EXPECT_NE(stored().find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ключ]\r\n\"Значение\"=dword:00000001"),
              std::string::npos);
}

TEST_F(RegistryTest, WrongTypeOrSizeRaisesTheWrappersTexts) {
    struct Case {
        const char* line;
        bool asFloat;  // ReadFloat, else ReadInteger
        const char* message;
    };
    // The size is judged before the type. A float has room for 8 bytes and an integer for 4; data
    // that does not fit, or a missing value, gives "Failed to get data". Data that fits but has
    // the wrong type or length gives "Invalid data type". So the string "1.0", 4 bytes with its
    // terminator, is an invalid type for a float, while "a long text", 12 bytes, already fails on
    // size.
    const Case cases[] = {
        {"\"v\"=dword:00000002", true, "Invalid data type for 'v'"},
        {"\"v\"=hex:00,00,00,00,00,00,f0", true, "Invalid data type for 'v'"},
        {"\"v\"=hex:00,00,00,00,00,00,f0,3f,00", true, "Failed to get data for 'v'"},
        {"\"v\"=hex(0):00,00,00,00,00,00,f0,3f", true, "Invalid data type for 'v'"},
        {"\"v\"=\"1.0\"", true, "Invalid data type for 'v'"},
        {"\"v\"=\"a long text\"", true, "Failed to get data for 'v'"},
        {"\"v\"=hex:", true, "Invalid data type for 'v'"},
        {"\"w\"=hex:00,00,00,00,00,00,f0,3f", true, "Failed to get data for 'v'"},
        {"\"v\"=hex:02,00,00,00", false, "Invalid data type for 'v'"},
        {"\"v\"=hex(4):02,00", false, "Invalid data type for 'v'"},
        {"\"v\"=hex(4):02,00,00,00,00", false, "Failed to get data for 'v'"},
        {"\"v\"=hex(5):00,00,00,02", false, "Invalid data type for 'v'"},
        {"\"v\"=hex:00,00,00,00,00,00,f0,3f", false, "Failed to get data for 'v'"},
        {"\"w\"=dword:00000002", false, "Failed to get data for 'v'"},
    };
    for (const Case& c : cases) {
        storeValue(c.line);
        Registry registry;
        ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false));
        try {
            if (c.asFloat) {
                registry.ReadFloat("v");
            } else {
                registry.ReadInteger("v");
            }
            // Records the failure without leaving the loop, so the remaining rows are still tried.
            ADD_FAILURE() << "read " << c.line;
        } catch (const RegistryError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.line;
        }
    }
}

TEST_F(RegistryTest, ReadsAndWritesNeedAnOpenKey) {
    // The value does exist in the file, so the failures below come from the missing open key and
    // not from a missing value.
    storeValue("\"v\"=dword:00000002");
    Registry registry;
    // Asking whether a value exists answers false without an open key; reading or writing one
    // throws.
    EXPECT_FALSE(registry.ValueExists("v"));
    EXPECT_THROW(
        {
            try {
                registry.ReadInteger("v");
            } catch (const RegistryError& error) {
                EXPECT_STREQ(error.what(), "Failed to get data for 'v'");
                // Thrown on so that EXPECT_THROW sees it: the inner handler checks the text, the
                // outer macro the type.
                throw;
            }
        },
        RegistryError);
    try {
        registry.WriteInteger("v", 1);
        ADD_FAILURE() << "wrote without an open key";
    } catch (const RegistryError& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'v'");
    }
}

TEST_F(RegistryTest, WithoutWriteRightsKeysDoNotOpen) {
    storeValue("\"zadan\"=dword:00000007");
    const std::string before = stored();
    test::makeReadOnly(hive());
    // The superuser passes over permission bits, so the rights have to be tested as another user.
    // Each step returns its own code, and 0 means that all of them behaved.
    const int result = test::runUnprivileged([] {
        Registry registry;
        // OpenKey asks for write access even when it is not to create anything, so an existing key
        // in a read-only file does not open.
        if (registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false))
            return 1;
        if (registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", true))
            return 2;
        if (registry.OpenKey("\\SOFTWARE\\new", true))
            return 3;
        if (!registry.KeyExists("\\SOFTWARE\\orvenda5\\INF"))
            return 4;  // read access suffices
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(stored(), before);
}

TEST_F(RegistryTest, WithoutRightsOnTheFolderNoFileIsMade) {
    // Here the folder loses its rights before any hive exists, so it is the making of the file
    // that has to fail.
    test::makeReadOnly(workspace_.machine());
    const int result = test::runUnprivileged([] {
        Registry registry;
        return registry.OpenKey("\\SOFTWARE\\orvenda5\\", true) ? 1 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(fs::exists(hive()));
}

TEST_F(RegistryTest, TheMachineFolderIsMadeWhenMissing) {
    // Removes an empty folder but throws on a filled one, so nothing may be stored before this
    // line.
    fs::remove(workspace_.machine());
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE", true));
    EXPECT_EQ(stored(), test::crlf("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"));
}

TEST_F(RegistryTest, ADamagedFileIsLeftUntouchedAndNamedOnce) {
    // The fault is in the fifth line, where "2x" is not a hex number. The "pecats" line before it
    // is well formed, yet none of the file may be used, since a later save would lose what could
    // not be parsed.
    const std::string damaged =
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvenda5\\INF]\r\n"
        "\"pecats\"=hex:00,00,00,00,00,00,f0,3f\r\n\"zadan\"=dword:2x\r\n";
    writeFile(hive(), damaged);
    testing::internal::CaptureStderr();
    {
        Registry registry;
        EXPECT_FALSE(registry.KeyExists("\\SOFTWARE"));
        EXPECT_FALSE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false));
        // Creating is the dangerous case: treating the damaged file as empty would overwrite it.
        EXPECT_FALSE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", true));
        EXPECT_FALSE(registry.OpenKey("\\SOFTWARE\\other", true));
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(hive()), damaged);
    // Compared as a whole, so four refused calls on one object must give a single message, with
    // the file and the line number of the fault.
    EXPECT_EQ(errors, hive().string() +
                          ":5: dword: takes one to eight hex digits; the registry is unavailable "
                          "and the file is left as it is\n");
}

// The file is parsed again only when it changed; a change that keeps its size and its
// time of modification is still seen.
TEST_F(RegistryTest, AChangedFileIsReadAgainWhateverItsSizeAndTime) {
    storeValue("\"zadan\"=dword:00000002");
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false));
    EXPECT_EQ(registry.ReadInteger("zadan"), 2);
    // Read twice with the file unchanged, so the answer has to be the same when no new parse is
    // needed.
    EXPECT_EQ(registry.ReadInteger("zadan"), 2);
    const auto modified = fs::last_write_time(hive());
    const std::string before = stored();
    storeValue("\"zadan\"=dword:00000003");  // rewritten in place
    // Guards the premise of the test: 2 and 3 take the same number of characters, so the size
    // cannot give the change away.
    ASSERT_EQ(stored().size(), before.size());
    // Putting the old time back leaves size and time of modification equal to those of the earlier
    // content.
    fs::last_write_time(hive(), modified);
    EXPECT_EQ(registry.ReadInteger("zadan"), 3);
    // Replaced by another file of the same size and time.
    writeFile(workspace_.machine() / "other.reg", before);
    fs::last_write_time(workspace_.machine() / "other.reg", modified);
    fs::rename(workspace_.machine() / "other.reg", hive());
    EXPECT_EQ(registry.ReadInteger("zadan"), 2);
    fs::remove(hive());
    // The key was opened while the file existed. Once the file is gone, its values are gone too,
    // and nothing remembered may answer for them.
    EXPECT_FALSE(registry.ValueExists("zadan"));
}

TEST_F(RegistryTest, AFileThatCannotBeReadMakesItUnavailable) {
    storeValue("\"zadan\"=dword:00000002");
    testing::internal::CaptureStderr();
    {
        test::FailingReads api("HKLM.reg");
        // Declared after the API it installs, so it is destroyed first and the replacement is
        // never in use after its end.
        FileApi::Override guard(api);
        Registry registry;
        EXPECT_FALSE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), hive().string() + ": cannot be read (" +
                                                          std::strerror(EIO) +
                                                          "); the registry is unavailable\n");
    // With the real file API back, a new object reads the same file, so the read error has left no
    // lasting mark.
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false));
    EXPECT_EQ(registry.ReadInteger("zadan"), 2);
}

TEST_F(RegistryTest, AWriteRefusedOnAnOpenKeyFails) {
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", true));
    // The file turns bad between opening the key and writing to it.
    const std::string damaged = "garbage\n";
    writeFile(hive(), damaged);
    // The message is captured to keep it out of the test's output; its text is checked in the test
    // of the damaged file.
    testing::internal::CaptureStderr();
    try {
        registry.WriteFloat("pecats", 3.0);
        ADD_FAILURE() << "wrote into a damaged file";
    } catch (const RegistryError& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'pecats'");
    }
    // Ends the capture, which has to happen before another one can start; the text is dropped.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(hive()), damaged);
}

// For a child's exit code: 0 when writing "zadan" fails as a refused write does,
// `written` when it does not fail, `otherFailure` when it fails with another text.
int refusedWrite(Registry& registry, int written, int otherFailure) {
    try {
        registry.WriteInteger("zadan", 7);
    } catch (const RegistryError& error) {
        // The text is compared as well, so that a failure for some other reason does not pass for
        // a refusal.
        return std::string(error.what()) == "Failed to set data for 'zadan'" ? 0 : otherFailure;
    }
    return written;
}

TEST_F(RegistryTest, AWriteIsRefusedWhenTheFileLosesItsRights) {
    // The unprivileged child makes the file, so it may take its rights away.
    const fs::path file = hive();
    const int result = test::runUnprivileged([&] {
        Registry registry;
        if (!registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", true))
            return 1;
        registry.WriteInteger("zadan", 2);
        ::chmod(file.c_str(), 0444);
        // The child made the file, so it may still create and rename files in the folder, and
        // putting a new file in place would succeed. The refusal has to come from the file's own
        // mode.
        return refusedWrite(registry, 2, 3);
    });
    EXPECT_EQ(result, 0);
    EXPECT_NE(stored().find("\"zadan\"=dword:00000002"), std::string::npos);
}

TEST_F(RegistryTest, AWriteIsRefusedWhenTheFolderCannotTakeTheNewFile) {
    // The file itself may be written, so keys open; the new file cannot be made beside it.
    storeValue("\"zadan\"=dword:00000002");
    const std::string before = stored();
    // Read and write for everyone, so that the child's OpenKey passes and the write is the first
    // step to meet the read-only folder.
    fs::permissions(hive(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read |
                                fs::perms::others_write);
    test::makeReadOnly(workspace_.machine());
    const int result = test::runUnprivileged([] {
        Registry registry;
        if (!registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", true))
            return 1;
        if (registry.ReadInteger("zadan") != 2)
            return 2;
        return refusedWrite(registry, 3, 4);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(stored(), before);
}

TEST_F(RegistryTest, ARewriteKeepsTheFilesMode) {
    storeValue("\"zadan\"=dword:00000002");
    fs::permissions(hive(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false));
    registry.WriteInteger("zadan", 3);
    // A save puts a new file in place of the old one, so the mode has to be carried over on
    // purpose.
    EXPECT_EQ(fs::status(hive()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // One entry in the folder means that the hive is there and no temporary file was left beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(workspace_.machine()), fs::directory_iterator()),
              1);
}

TEST_F(RegistryTest, AWriteThatChangesNothingLeavesTheFileAlone) {
    const std::uint8_t one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};  // 1.0
    struct Case {
        const char* stored;
        std::uint32_t type;  // 4 REG_DWORD, 3 REG_BINARY
        std::vector<std::uint8_t> written;
        // Whether the write must reach the disk: it may be skipped when name, type and bytes all
        // match what is stored. The same bytes under another type count as a change.
        bool rewritten;
    } cases[] = {
        {"\"zadan\"=dword:00000002", 4, {2, 0, 0, 0}, false},
        {"\"ZADAN\"=dword:00000002", 4, {2, 0, 0, 0}, false},  // names are case-blind
        {"\"zadan\"=dword:00000002", 4, {3, 0, 0, 0}, true},
        {"\"zadan\"=hex:02,00,00,00", 4, {2, 0, 0, 0}, true},  // a dword is written as one
        {"\"zadan\"=hex:02,00,00,00", 3, {2, 0, 0, 0}, false},
        {"\"pecats\"=hex:00,00,00,00,00,00,f0,3f", 3, {one, one + 8}, false},
        {"\"pecats\"=hex:00,00,00,00,00,00,08,40", 3, {one, one + 8}, true},
        {"\"other\"=dword:00000002", 4, {2, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        storeValue(c.stored);
        // The length picks the name, so the last row writes "zadan" next to the stored "other": a
        // new value, hence a rewrite.
        const std::string name = c.written.size() == 8 ? "pecats" : "zadan";
        // The inode tells a save from a skipped write, even where the saved text would equal the
        // old one.
        const auto inode = [this] {
            struct stat status {};
            ::stat(hive().c_str(), &status);
            return status.st_ino;
        };
        const auto before = inode();
        Registry registry;
        ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false));
        if (c.type == 4) {
            std::int32_t value;
            std::memcpy(&value, c.written.data(), 4);
            registry.WriteInteger(name, value);
        } else {
            registry.WriteBinaryData(name, c.written.data(), c.written.size());
        }
        EXPECT_EQ(inode() != before, c.rewritten);  // a save puts a new file in place
        if (c.type == 3) {
            std::vector<std::uint8_t> back(c.written.size());
            registry.ReadBinaryData(name, back.data(), back.size());
            EXPECT_EQ(back, c.written);
        } else {
            // The first byte is enough to compare, because the dword rows have zeros in the other
            // three.
            EXPECT_EQ(registry.ReadInteger(name), static_cast<std::int32_t>(c.written[0]));
        }
    }
}

TEST_F(RegistryTest, AWriteFailingHalfWayLeavesTheEarlierFile) {
    storeValue("\"zadan\"=dword:00000002");
    const std::string before = stored();
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\orvenda5\\INF", false));
    {
        test::FailingWrites api(1, true);
        FileApi::Override guard(api);
        try {
            registry.WriteInteger("zadan", 7);
            ADD_FAILURE() << "the failed write went unnoticed";
        } catch (const RegistryError& error) {
            EXPECT_STREQ(error.what(), "Failed to set data for 'zadan'");
        }
    }
    // The new content is written apart from the hive, so an error part of the way through costs
    // the write and not the earlier values.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(workspace_.machine()), fs::directory_iterator()),
              1);
    // The same object, with its key still open, must be able to write once the file API works
    // again.
    registry.WriteInteger("zadan", 7);
    EXPECT_EQ(registry.ReadInteger("zadan"), 7);
}

}  // namespace
}  // namespace orv::registry
