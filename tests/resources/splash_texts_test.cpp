// The splash screens' texts: the file format, a missing file, and the installation's
// file as each program reads it beside itself.

#include "resources/splash/splash_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "common/cp1251.h"
#include "tests/support/test_support.h"

namespace orv::splash {
namespace {

using ::orv::test::cp;

// Both results come from one text, so the same line counts as common, own or foreign according to
// the section name passed. Keys in other sections are dropped, as is a key before the first
// section: the Title in the second line reaches neither result.
TEST(SplashTexts, CommonKeysAndTheProgramsOwnSectionWhicheverComesFirst) {
    const std::string file =
        "\xEF\xBB\xBF; comment\r\n"
        "Title = before any section\r\n"
        "[Kestrune]\n"
        "Credits = Авторы: В.\n"
        "Ministry = given anew\n"
        "[Splash]\n"
        "  Ministry =  Министерство  \r\n"
        "# another comment\n"
        "Agency=ВВС\n"
        "Credits = Программа: А.\\nУказания: Б.\n"
        "Unknown = ignored\n"
        "no equals sign here\n"
        "Department = a = b\n"
        "[Orvenda_5a]\n"
        "Title = Орвенда\n"
        "[Other]\n"
        "Institution = not this one\n";

    // Credits holds a backslash and an n in the file, which become a line break in the text.
    // Department is split at its first equals sign only, which leaves "a = b" as the value.
    const SplashTexts generator = ParseSplashTexts(file, "Orvenda_5a");
    EXPECT_EQ(generator.ministry, cp("Министерство"));
    EXPECT_EQ(generator.agency, cp("ВВС"));
    EXPECT_EQ(generator.credits, cp("Программа: А.\nУказания: Б."));
    EXPECT_EQ(generator.department, "a = b");
    EXPECT_EQ(generator.title, cp("Орвенда"));
    EXPECT_EQ(generator.institution, "");
    EXPECT_EQ(generator.assignment, "");

    const SplashTexts roster = ParseSplashTexts(file, "Kestrune");
    // [Kestrune] stands above [Splash] in the text, yet its Ministry wins; a parser that let later
    // lines overwrite earlier ones would give the common value here.
    EXPECT_EQ(roster.ministry, "given anew");
    EXPECT_EQ(roster.credits, cp("Авторы: В."));
    EXPECT_EQ(roster.department, "a = b");
    EXPECT_EQ(roster.title, "");
}

TEST(SplashTexts, AMissingFileGivesEmptyTexts) {
    test::TempWorkspace workspace;
    const SplashTexts texts = ReadSplashTexts("absent.ini", "Kestrune");
    EXPECT_EQ(texts.ministry, "");
    EXPECT_EQ(texts.credits, "");
    EXPECT_EQ(texts.title, "");
    // A relative name is found once its file exists, so the empty texts above come from the
    // missing file and not from a wrong folder.
    test::writeFile(workspace.cwd() / "splash.ini", "[Orvenda_5a]\nTitle=T\n");
    EXPECT_EQ(ReadSplashTexts("splash.ini", "Orvenda_5a").title, "T");
}

TEST(SplashTexts, TheInstallationGivesBothProgramsOneDepartmentsTexts) {
    const SplashTexts generator = ReadSplashTexts(ORVENDA_SPLASH_TEXTS, "Orvenda_5a");
    const SplashTexts roster = ReadSplashTexts(ORVENDA_SPLASH_TEXTS, "Kestrune");
    for (const SplashTexts* texts : {&generator, &roster}) {
        EXPECT_FALSE(texts->ministry.empty());
        EXPECT_FALSE(texts->agency.empty());
        EXPECT_FALSE(texts->institution.empty());
        EXPECT_FALSE(texts->department.empty());
        EXPECT_FALSE(texts->credits.empty());
    }
    EXPECT_EQ(generator.ministry, roster.ministry);
    EXPECT_EQ(generator.agency, roster.agency);
    EXPECT_EQ(generator.institution, roster.institution);
    EXPECT_EQ(generator.department, roster.department);
    EXPECT_NE(generator.credits, roster.credits);  // each program names its own authors
    // The assignment and the title are demanded of the generator's texts alone; the roster
    // editor's are not checked for them.
    EXPECT_FALSE(generator.assignment.empty());
    EXPECT_FALSE(generator.title.empty());

    // Laid out beside both programs as it is.
    const std::string source = test::readFile(ORVENDA_SPLASH_TEXTS);
    // The copies are compared byte for byte, so a change of line ends or encoding on the way would
    // fail too.
    for (const char* folder : {"generator", "roster_editor"}) {
        EXPECT_EQ(test::readFile(std::string(ORVENDA_STAGE_DIR) + "/" + folder + "/splash.ini"),
                  source)
            << folder;
    }
}

}  // namespace
}  // namespace orv::splash
