// The splash texts file and where the installation files lie.

#include "generator/installed_files.h"

#include <gtest/gtest.h>

#include "common/cp1251.h"
#include "tests/support/test_support.h"

namespace orv::generator {
namespace {

// The input opens with a UTF-8 byte order mark and mixes CRLF with LF. The Title before any
// section and the Ministry under [Other] must not reach the result.
TEST(SplashTexts, KeysOfTheSplashSectionOnly) {
    const SplashTexts texts = ParseSplashTexts(
        "\xEF\xBB\xBF; comment\r\n"
        "Title = before any section\r\n"
        "[Other]\n"
        "Ministry = not this one\n"
        "[Splash]\n"
        "  Ministry =  Министерство  \r\n"
        "# another comment\n"
        "Agency=ФАО\n"
        "Credits = Программа: А.\\nУказания: Б.\n"
        "Unknown = ignored\n"
        "no equals sign here\n"
        "Department = a = b\n"
        "Title = Орвенда");
    EXPECT_EQ(texts.ministry, cp1251::fromUtf8("Министерство"));
    EXPECT_EQ(texts.agency, cp1251::fromUtf8("ФАО"));
    // In the file the credits hold a backslash and the letter n; parsing turns the pair into a
    // real line break.
    EXPECT_EQ(texts.credits, cp1251::fromUtf8("Программа: А.\nУказания: Б."));
    // Only the first equals sign splits a line, so the second stays in the value.
    EXPECT_EQ(texts.department, "a = b");
    EXPECT_EQ(texts.title, cp1251::fromUtf8("Орвенда"));
    EXPECT_EQ(texts.institution, "");
    EXPECT_EQ(texts.assignment, "");
}

TEST(SplashTexts, MissingFileGivesEmptyTexts) {
    test::TempWorkspace workspace;
    const SplashTexts texts = ReadSplashTexts("absent.ini");
    EXPECT_EQ(texts.ministry, "");
    EXPECT_EQ(texts.title, "");
    // The file is written into the workspace's current folder, so the bare relative name finds it.
    test::writeFile(workspace.cwd() / "splash.ini", "[Splash]\nTitle=T\n");
    EXPECT_EQ(ReadSplashTexts("splash.ini").title, "T");
}

}  // namespace
}  // namespace orv::generator
