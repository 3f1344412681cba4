// The program folder's font configuration is used only while the files it names exist.

#include "platform/ui/qt/private_fonts.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace orv::ui::qt {
namespace {

namespace fs = std::filesystem;

// The files a configuration accepts by name.
std::set<std::string> namedFiles(const std::string& config) {
    std::set<std::string> files;
    for (std::size_t at = config.find("<glob>/"); at != std::string::npos;
         at = config.find("<glob>/", at)) {
        at += 6;
        files.insert(config.substr(at, config.find("</glob>", at) - at));
    }
    return files;
}

// In a process of its own, as fontconfig has one configuration per process: sets up
// the folder's configuration (args[0]) and checks what fontconfig lists then against
// the files that configuration names. args[1]: "private" when it must be in force,
// "system" when the system's must. Exit code 0 when all is as expected.
const test::ChildTask kListedFonts("fonts listed", [](const test::ChildArguments& args) {
    const fs::path folder = args[0];
    const bool used = usePrivateFontConfiguration(folder);
    if (std::getenv("FONTCONFIG_FILE") != nullptr)
        return 3;  // the configuration must not pass on to programs started from here
    std::set<std::string> listed;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            listed.insert(reinterpret_cast<const char*>(file));
    }
    FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    const std::set<std::string> named = namedFiles(test::readFile(folder / "fonts.conf"));
    if (args[1] == "private")
        return used && listed == named ? 0 : 1;
    bool others = false;
    for (const std::string& file : listed) others = others || !named.contains(file);
    return !used && others ? 0 : 2;
});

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

TEST(PrivateFonts, FontconfigListsExactlyTheNamedFilesOrTheSystemsFonts) {
    orv::test::TempWorkspace workspace;
    const fs::path own = workspace.root() / "own";
    const fs::path missing = workspace.root() / "missing";
    fs::create_directories(own);
    fs::create_directories(missing);
    fs::copy_file(ORVENDA_FONTS_CONF, own / "fonts.conf");
    std::string config = test::readFile(ORVENDA_FONTS_CONF);
    const std::string first = *namedFiles(config).begin();
    config.replace(config.find(first), first.size(), (workspace.root() / "gone.ttf").string());
    orv::test::writeFile(missing / "fonts.conf", config);

    test::ChildProcess privateFonts(kListedFonts, {own.string(), "private"});
    EXPECT_EQ(privateFonts.wait(), 0);
    test::ChildProcess systemFonts(kListedFonts, {missing.string(), "system"});
    EXPECT_EQ(systemFonts.wait(), 0);
}

}  // namespace
}  // namespace orv::ui::qt
