/*
 * Checks how Windows-1251 DOS paths become host paths, where the generated documents go, how file
 * names are made to fit Windows, and which folder counts as the program's own. The mapping tests
 * run in a temporary workspace whose machine folder takes the place of the DOS drives. The output
 * folder tests share a fixture that moves HOME into the workspace; each writes a user-dirs.dirs
 * file and then asks for the group folder, a call that can also move documents made earlier.
 */
#include "platform/runtime/paths.h"

#include <gtest/gtest.h>

#include "common/cp1251.h"
#include "tests/support/test_support.h"

namespace orv::runtime {
namespace {

// On POSIX the drive letter is lowered and becomes a folder, and doubled separators collapse:
// C:\A\\B gives drive_c/A/B. A path without a drive gets no machine folder; only its separators
// and its encoding change.
TEST(HostPath, MapsDosPaths) {
    test::TempWorkspace ws;
    const std::string m = ws.machine().string();
    // Windows maps only drive c: (into the machine folder a test sets) and keeps other
    // paths as they are.
    struct Case {
        const char* dos;  // Windows-1251
        std::string posix;
        std::string windows;
    } cases[] = {
        {"c:\\Program Files\\Microsoft Office\\kelvo4",
         m + "/drive_c/Program Files/Microsoft Office/kelvo4",
         m + "/drive_c/Program Files/Microsoft Office/kelvo4"},
        {"C:\\A\\\\B", m + "/drive_c/A/B", m + "/drive_c/A/B"},
        {"d:\\x", m + "/drive_d/x", "d:\\x"},
        {"_\xC7\xE0\xE4\xE0\xED\xE8\xE5\\zadan3.txt", "_Задание/zadan3.txt",
         "_Задание\\zadan3.txt"},
        {"zadan3.txt", "zadan3.txt", "zadan3.txt"},
        {"/opt/gen/\\_x\\y", "/opt/gen/_x/y", "/opt/gen/\\_x\\y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hostPath(c.dos).string(), test::kWindows ? c.windows : c.posix) << c.dos;
}

TEST(HostPath, ForceDirectoriesAndFileExists) {
    test::TempWorkspace ws;
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // \xE0 and the 5 would be read as one escape.
    EXPECT_TRUE(
        forceDirectories("c:\\\xCE\xF0\xE2\xE5\xED\xE4\xE0"
                         "5-2006\\251"));
    // Looks for the Unicode name on disk, so the Windows-1251 bytes must have been converted and
    // both levels created.
    EXPECT_TRUE(std::filesystem::is_directory(ws.machine() / u8"drive_c/Орвенда5-2006/251"));
    // The path exists by now, but as a folder, and fileExists accepts only files.
    EXPECT_FALSE(
        fileExists("c:\\\xCE\xF0\xE2\xE5\xED\xE4\xE0"
                   "5-2006\\251"));
    test::writeFile(ws.machine() / "drive_c/f.txt", "x");
    EXPECT_TRUE(fileExists("c:\\f.txt"));
}

// The output folder in the user's documents folder, as the desktop names it.
class OutputFolder : public ::testing::Test {
protected:
    // The members are built before this runs, so HOME already points at a folder that does not
    // exist yet. On Windows the skip leaves SetUp early and the test body does not run.
    void SetUp() override {
        if (test::kWindows)
            GTEST_SKIP() << "Windows keeps the drive path itself";
        std::filesystem::create_directories(home / ".config");
    }
    // What the generator names its first group's folder.
    static std::filesystem::path groupFolder() { return hostPath(outputRoot() + "\\251"); }
    void writeUserDirs(const std::string& text) const {
        put(home / ".config/user-dirs.dirs", text);
    }
    // Creates the parent folders first, so a test can name a file deep in a tree that is not there
    // yet.
    static void put(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        test::writeFile(file, text);
    }

    // The order of these members matters: home is made from ws, and homeEnv from home. They are
    // destroyed in reverse, so the workspace goes last.
    test::TempWorkspace ws;
    const std::filesystem::path home = ws.root() / "home";
    test::ScopedEnv homeEnv{"HOME", home.string().c_str()};
    // The null values keep the settings of the desktop that runs the tests from leading the lookup
    // away from home.
    test::ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
    test::ScopedEnv data{"XDG_DATA_HOME", nullptr};
    test::ScopedEnv documents{"XDG_DOCUMENTS_DIR", nullptr};
    test::ScopedEnv machine{"ORVENDA_MACHINE_DIR", nullptr};
};

TEST_F(OutputFolder, IsInTheDesktopsDocumentsFolder) {
    const std::filesystem::path docs = ws.root() / "docs";
    struct Case {
        std::string userDirs;
        std::filesystem::path documents;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n",
         home / u8"Документы"},
        {"XDG_DOCUMENTS_DIR=\"" + docs.string() + "\"\n", docs},
        // Neither $HOME nor absolute: xdg-user-dir falls back to the home folder.
        {"XDG_DOCUMENTS_DIR=\"Documents\"\n", home},
        {"", home},
    };
    for (const Case& c : cases) {
        // Each pass overwrites the same file, so the lookup has to follow the new text and not
        // repeat its first answer.
        writeUserDirs(c.userDirs);
        // groupFolder() goes through the DOS path and hostPath, outputFolder() names the host
        // folder directly; the two must agree.
        EXPECT_EQ(groupFolder(), c.documents / u8"Орвенда5-2006/251") << c.userDirs;
        EXPECT_EQ(outputFolder(), c.documents / u8"Орвенда5-2006") << c.userDirs;
    }
    // Without the file, and with XDG_CONFIG_HOME elsewhere.
    std::filesystem::remove(home / ".config/user-dirs.dirs");
    EXPECT_EQ(groupFolder(), home / u8"Орвенда5-2006/251");
    const std::filesystem::path elsewhere = ws.root() / "config";
    put(elsewhere / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    const test::ScopedEnv moved("XDG_CONFIG_HOME", elsewhere.string().c_str());
    // Only the place of the file has changed: $HOME inside its text still means the home folder.
    EXPECT_EQ(groupFolder(), home / "Docs" / u8"Орвенда5-2006/251");
    // Other drive paths stay in the machine folder.
    EXPECT_EQ(hostPath("c:\\Orvenda\\zadan3.txt"),
              home / ".local/share/orvenda/machine/drive_c/Orvenda/zadan3.txt");
}

TEST_F(OutputFolder, AGivenMachineFolderKeepsEverything) {
    // Takes the place of the fixture's null value for this test, and then outranks the documents
    // folder named in user-dirs.dirs.
    const test::ScopedEnv given("ORVENDA_MACHINE_DIR", ws.machine().string().c_str());
    writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n");
    EXPECT_EQ(groupFolder(), ws.machine() / u8"drive_c/Орвенда5-2006/251");
    EXPECT_EQ(outputFolder(), ws.machine() / u8"drive_c/Орвенда5-2006");
}

TEST_F(OutputFolder, DocumentsMadeInTheMachineFolderMoveOnce) {
    // With neither ORVENDA_MACHINE_DIR nor XDG_DATA_HOME set, this is where the machine folder
    // lies under HOME.
    const std::filesystem::path earlier =
        home / u8".local/share/orvenda/machine/drive_c/Орвенда5-2006";
    const std::filesystem::path shown = home / u8"Документы/Орвенда5-2006";
    put(earlier / u8"251/Иванов.doc", "made before");
    put(earlier / u8"252/Петров.doc", "made before, kept");
    // A document of that name in the new place already: both stay.
    put(shown / u8"252/Петров.doc", "made since");
    writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n");

    // This call does the move, so it has to come before the files are read back.
    EXPECT_EQ(groupFolder(), shown / "251");
    EXPECT_EQ(test::readFile(shown / u8"251/Иванов.doc"), "made before");
    EXPECT_EQ(test::readFile(shown / u8"252/Петров.doc"), "made since");
    EXPECT_EQ(test::readFile(earlier / u8"252/Петров.doc"), "made before, kept");
    // Nothing in the new place clashed with 251, so it is gone from the old one; 252 remains there
    // because of its clashing document.
    EXPECT_FALSE(std::filesystem::exists(earlier / "251"));

    // Once the old place is empty, it leads to the new one.
    std::filesystem::remove_all(earlier / "252");
    std::filesystem::remove(shown / u8"252/Петров.doc");
    // The added blank changes the text of the file but not the folder it names.
    writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Документы\" \n");  // a new look
    const test::ScopedEnv again("XDG_CONFIG_HOME", (home / ".config").string().c_str());
    EXPECT_EQ(groupFolder(), shown / "251");
    EXPECT_TRUE(std::filesystem::is_symlink(earlier));
    // Read through the link: the file itself was moved to the new place by the first call.
    EXPECT_EQ(test::readFile(earlier / u8"251/Иванов.doc"), "made before");
}

// The part before the first dot is compared with the device names regardless of case and of blanks
// at its end, and the underscore goes right after the device name: "NUL .txt" becomes "NUL_ .txt".
// Each dot or blank at the end of the whole name becomes an underscore, so "a. ." gives "a___".
// For "CON." that one replacement is enough, as "CON_" is no device name.
TEST(FileNames, WindowsKeepsNoDeviceNameAndNoTrailingDotOrBlank) {
    struct Case {
        const char* name;
        const char* fit;
    };
    const Case cases[] = {
        {"CON", "CON_"},
        {"con.doc", "con_.doc"},
        {"Nul.Ivanov.doc", "Nul_.Ivanov.doc"},
        {"NUL .txt", "NUL_ .txt"},
        {"prn", "prn_"},
        {"AuX.a.b", "AuX_.a.b"},
        {"COM1.doc", "COM1_.doc"},
        {"lpt9", "lpt9_"},
        {"COM0.doc", "COM0.doc"},
        {"COM10.doc", "COM10.doc"},
        {"CONSOLE.doc", "CONSOLE.doc"},
        {"ACON.doc", "ACON.doc"},
        {"251.", "251_"},
        {"251 ", "251_"},
        {"a. .", "a___"},
        {"CON.", "CON_"},
        {"Ivanov I.I..doc", "Ivanov I.I..doc"},
        {"", ""},
        {"\xCF\xF3\xF1\xF2\xFB\xF8\xEA\xE8\xED", "\xCF\xF3\xF1\xF2\xFB\xF8\xEA\xE8\xED"},
    };
    for (const Case& c : cases) EXPECT_EQ(windowsFileName(c.name), c.fit) << c.name;
    // The rule is Windows's; POSIX file systems keep every name as it is.
    const bool windows = std::filesystem::path::preferred_separator == '\\';
    EXPECT_EQ(fileNameForPlatform("CON."), windows ? "CON_" : "CON.");
}

TEST(ProgramFolder, EndsInASeparator) {
    const std::string folder = programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), static_cast<char>(std::filesystem::path::preferred_separator));
    const std::string program = programPath();
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(program.rfind(folder, 0), 0u) << program;
    EXPECT_EQ(program.find("runtime_tests", folder.size()), folder.size()) << program;
    // The program path is in Windows-1251 and has to be turned into UTF-8 before the file system
    // is asked.
    EXPECT_TRUE(std::filesystem::exists(test::utf8Path(cp1251::toUtf8(program))));
}

TEST(ProgramFolder, ATestSetsItsOwnUntilItsOverrideEnds) {
    const std::string own = programFolder();
    // The override ends in the system's own separator, as the program file's folder does.
    const std::string gen =
        cp1251::fromUtf8("/tmp/Орвенда/gen") + char(std::filesystem::path::preferred_separator);
    {
        ProgramFolderOverride program(std::filesystem::path(u8"/tmp/Орвенда/gen"));
        EXPECT_EQ(programFolder(), gen);
        // The override changes only programFolder(); the folder of the program file stays the real
        // one.
        EXPECT_EQ(programFileFolder(), own);
        {
            ProgramFolderOverride inner("/opt/x/");
            // A folder that already ends in a separator does not get a second one.
            EXPECT_EQ(programFolder(), "/opt/x/");
        }
        // Overrides nest: the end of the inner one brings back the outer one, not the real folder.
        EXPECT_EQ(programFolder(), gen);
    }
    EXPECT_EQ(programFolder(), own);
}

}  // namespace
}  // namespace orv::runtime
