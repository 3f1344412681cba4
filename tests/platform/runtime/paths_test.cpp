/*
 * Checks how DOS-style paths and names in Windows-1251 become paths of the host system, and how
 * the program's own folder is found. Most expectations differ between Windows and POSIX, so the
 * tests either carry both results or ask for the system's own separator. File system checks work
 * inside a temporary workspace, whose machine folder stands for the drives.
 */
#include "platform/runtime/paths.h"

#include <gtest/gtest.h>

#include "common/cp1251.h"
#include "tests/support/test_support.h"

namespace orv::runtime {
namespace {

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
    // The drive letter's case does not matter and a doubled backslash counts as one: C:\A\\B ends
    // in drive_c/A/B on both systems.
    for (const auto& c : cases)
        EXPECT_EQ(hostPath(c.dos).string(), test::kWindows ? c.windows : c.posix) << c.dos;
}

TEST(HostPath, ForceDirectoriesAndFileExists) {
    test::TempWorkspace ws;
    // The literal is split before the 5 because a hex escape takes in every hex digit after it:
    // \xE0 followed by 5 would be read as one number. Both folder levels are missing at first and
    // are made in one call.
    EXPECT_TRUE(
        forceDirectories("c:\\\xCE\xF0\xE2\xE5\xED\xE4\xE0"
                         "5-2006\\251"));
    EXPECT_TRUE(std::filesystem::is_directory(ws.machine() / u8"drive_c/Орвенда5-2006/251"));
    // The path exists, but as a folder, which does not count as a file.
    EXPECT_FALSE(
        fileExists("c:\\\xCE\xF0\xE2\xE5\xED\xE4\xE0"
                   "5-2006\\251"));
    test::writeFile(ws.machine() / "drive_c/f.txt", "x");
    EXPECT_TRUE(fileExists("c:\\f.txt"));
}

TEST(FileNames, WindowsKeepsNoDeviceNameAndNoTrailingDotOrBlank) {
    struct Case {
        const char* name;
        const char* fit;
    };
    // The device name ends at the first dot, leaving out blanks before it, and the underscore goes
    // right after it: Nul.Ivanov.doc becomes Nul_.Ivanov.doc. COM0 and COM10 are no device names.
    // Each trailing dot or blank is replaced by one underscore, so "a. ." becomes a___, while CON.
    // needs just one for both rules.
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
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // folder is a prefix. The next check wants the file name straight after it.
    EXPECT_EQ(program.rfind(folder, 0), 0u) << program;
    EXPECT_EQ(program.find("runtime_tests", folder.size()), folder.size()) << program;
    // The path is in Windows-1251 and has to become UTF-8 before the file system is asked.
    EXPECT_TRUE(std::filesystem::exists(test::utf8Path(cp1251::toUtf8(program))));
}

TEST(ProgramFolder, ATestSetsItsOwnUntilItsOverrideEnds) {
    const std::string own = programFolder();
    // The override ends in the system's own separator, as the program file's folder does.
    const std::string gen =
        cp1251::fromUtf8("/tmp/Орвенда/gen") + char(std::filesystem::path::preferred_separator);
    {
        // Overrides nest: when the inner one ends, the outer folder is back. A missing final
        // separator is added, one already there is not doubled, and programFileFolder ignores
        // overrides altogether.
        ProgramFolderOverride program(std::filesystem::path(u8"/tmp/Орвенда/gen"));
        EXPECT_EQ(programFolder(), gen);
        EXPECT_EQ(programFileFolder(), own);
        {
            ProgramFolderOverride inner("/opt/x/");
            EXPECT_EQ(programFolder(), "/opt/x/");
        }
        EXPECT_EQ(programFolder(), gen);
    }
    EXPECT_EQ(programFolder(), own);
}

}  // namespace
}  // namespace orv::runtime
