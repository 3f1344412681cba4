// The program folder's font configuration is used only while the files it names exist.

#include "platform/ui/qt/private_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace orv::ui::qt {
namespace {

namespace fs = std::filesystem;

TEST(PrivateFonts, UsedOnlyWhileEveryNamedFontFileExists) {
    orv::test::TempWorkspace workspace;
    const fs::path font = workspace.root() / "Face-Regular.ttf";
    orv::test::writeFile(font, "font");
    const std::string accept = "<acceptfont><glob>" + font.string() + "</glob>";
    const struct {
        const char* what;
        std::string config;
        bool used;
    } cases[] = {
        {"its files exist", accept + "</acceptfont><rejectfont><glob>*</glob></rejectfont>", true},
        {"one file is missing",
         accept + "<glob>" + (workspace.root() / "gone.ttf").string() + "</glob></acceptfont>",
         false},
        {"it names no file", "<rejectfont><glob>*</glob></rejectfont>", false},
        {"a glob is cut short", "<glob>" + font.string(), false},
    };
    for (const auto& c : cases) {
        const fs::path folder = workspace.root() / c.what;
        fs::create_directories(folder);
        orv::test::writeFile(folder / "fonts.conf", "<fontconfig>" + c.config + "</fontconfig>");
        EXPECT_EQ(privateFontConfiguration(folder).has_value(), c.used) << c.what;
    }
    EXPECT_FALSE(privateFontConfiguration(workspace.root() / "no such folder"));
}

TEST(PrivateFonts, TheBuildsConfigurationNamesFontsOfThisMachine) {
    orv::test::TempWorkspace workspace;
    fs::copy_file(ORVENDA_FONTS_CONF, workspace.root() / "fonts.conf");
    EXPECT_EQ(privateFontConfiguration(workspace.root()), workspace.root() / "fonts.conf");
}

}  // namespace
}  // namespace orv::ui::qt
