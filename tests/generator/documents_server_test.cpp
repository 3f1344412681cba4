// The two documents end to end: the built-in document server, the templates as the
// build lays them out, and the documents on disk in the machine folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/automation.h"
#include "common/cp1251.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
#include "platform/automation/platform_automation.h"
#include "platform/runtime/operation_end.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"
#include "tests/support/docx_text.h"
#include "tests/support/test_support.h"
#include "tests/support/variant_table.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using ::orv::test::cp;

// Each test gets its own workspace with the two templates in a program folder, a roster with two
// named cadets in group 5, and the numbered variant table. Tests pick a cadet, which makes both
// documents, then read the results from the machine folder.
class DocumentsWithServer : public ::testing::Test {
protected:
    void SetUp() override {
        program.put(u8"_Задание/Орвенда 2006_1.DOc", test::utf8Path(ORVENDA_TEMPLATE_1));
        program.put(u8"_Задание/Орвенда 2006_2.DOc", test::utf8Path(ORVENDA_TEMPLATE_2));
        ole::installPlatformAutomation();
        cursanto_::StartBuiltIn();
        // The roster counts from zero while groups and places count from one: Roster[4] is group
        // 5, and fam[2] and fam[3] are places 3 and 4.
        cursanto_::Roster[4].nazv.assign(cp("ВИ-51"));
        cursanto_::Roster[4].fam[2].assign(cp("Петров П.П."));
        cursanto_::Roster[4].fam[3].assign(cp("Сидоров С.С."));
        test::loadTable(test::numberedVariants());
    }
    // The word processor references and the environment variables outlive the fixture object, so
    // they are reset here to keep one test from affecting the next.
    void TearDown() override {
        individual_assignment::ReleaseWord();
        common_assignment::ReleaseWord();
        orv::test::unsetEnv("ORVENDA_WORD");
        orv::test::setEnv("ORVENDA_VIEWER", "");
    }

    static void pick(int group, int place) {
        // Numbers run on through the groups, 30 to each: group 5, place 3 gives 4 * 30 + 3 = 123.
        // The individual assignment comes first because it derives the selected group that the
        // common one then uses.
        numbering::SetCadetNumber(static_cast<std::uint8_t>((group - 1) * 30 + place));
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
    }
    fs::path groupFolder(const fs::path& name) const {
        return workspace.machine() / "drive_c" / u8"Орвенда5-2006" / name;
    }

    // Members are constructed in this order, and the program folder needs the workspace's root, so
    // the workspace has to stay first.
    test::TempWorkspace workspace;
    test::ProgramFolder program{workspace.root() / "program"};
};

TEST_F(DocumentsWithServer, TheCadetsSheetHoldsHisTextsAtTheBookmarks) {
    pick(5, 3);
    // The surname ends in a dot of its own, hence the two dots before "doc".
    const auto text = test::paragraphs(groupFolder(u8"ВИ-51") / u8"Петров П.П..doc");
    for (const char* line : {
             "Курсант: Петров П.П.",
             "Группа: ВИ-51\tВариант № 3",
             "1. Объект регулирования: объект 3",
             "2. Нагрузка объекта: 100 % от номинальной",
             "3. Тип регулятора и регулируемые величины: регулятор 3 величины 3",
             "4. Начальные параметры настройки регулятора: __________________________",
         }) {
        EXPECT_NE(std::find(text.begin(), text.end(), line), text.end())
            << line << "\n"
            << ::testing::PrintToString(text);
    }
}

TEST_F(DocumentsWithServer, TheCommonDocumentIsSavedOnceAndNeverReplaced) {
    pick(5, 3);
    const fs::path common = groupFolder(u8"ВИ-51") / u8"Общее Задание.doc";
    const auto text = test::paragraphs(common);
    EXPECT_NE(std::find(text.begin(), text.end(), "ОБЩЕЕ ЗАДАНИЕ"), text.end());
    const std::string first = test::readFile(common);
    const auto written = fs::last_write_time(common);

    pick(5, 4);
    EXPECT_EQ(test::readFile(common), first);
    // A rewrite with the same content would pass the byte comparison, so the time of the last
    // write is compared too.
    EXPECT_EQ(fs::last_write_time(common), written);
    EXPECT_TRUE(fs::is_regular_file(groupFolder(u8"ВИ-51") / u8"Сидоров С.С..doc"));
    // The rule goes by the file on disk: once it is removed, the next pick of the same cadet saves
    // it again.
    fs::remove(common);
    pick(5, 4);
    EXPECT_TRUE(fs::is_regular_file(common));
}

TEST_F(DocumentsWithServer, APickShowsTheSavedFilesOnceItEnds) {
    const fs::path shown = workspace.root() / "shown.txt";
    orv::test::setEnv("ORVENDA_VIEWER", ORVENDA_VIEWER_RECORDER " " + shown.string());
    // The viewer runs detached: wait for the documents to arrive.
    const auto lines = [&](std::size_t count) {
        std::vector<fs::path> files;
        for (int i = 0; i < 200; ++i) {
            files.clear();
            std::ifstream record(shown);
            for (std::string line; std::getline(record, line);)
                files.emplace_back(std::u8string(line.begin(), line.end()));
            if (files.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::sort(files.begin(), files.end());
        return files;
    };

    pick(5, 3);
    // Making the documents must not start the viewer; that waits for the end of the operation.
    EXPECT_FALSE(fs::exists(shown));
    runtime::endOperation();
    const fs::path common = groupFolder(u8"ВИ-51") / u8"Общее Задание.doc";
    std::vector<fs::path> saved{groupFolder(u8"ВИ-51") / u8"Петров П.П..doc", common};
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(lines(2), saved);

    // The group's common document is there already: the new one is shown unsaved, as a
    // copy beside the documents.
    pick(5, 4);
    runtime::endOperation();
    // The record keeps growing: two files from the first pick and two from this one make four.
    std::vector<fs::path> files = lines(4);
    ASSERT_EQ(files.size(), 4u);
    // Taking out the first pick's files must leave exactly two; had one of them been shown again,
    // fewer would remain.
    for (const fs::path& file : saved) std::erase(files, file);
    ASSERT_EQ(files.size(), 2u);
    // The sorted order depends on the name of the unsaved copy, so the cadet's own document is
    // moved to the front by its folder.
    if (files[0].parent_path() != groupFolder(u8"ВИ-51"))
        std::swap(files[0], files[1]);
    EXPECT_EQ(files[0], groupFolder(u8"ВИ-51") / u8"Сидоров С.С..doc");
    EXPECT_EQ(files[1].parent_path(), workspace.machine() / "drive_c" / u8"Орвенда5-2006");
    EXPECT_FALSE(test::paragraphs(files[1]).empty());
}

TEST_F(DocumentsWithServer, WithoutTheWordProcessorNothingIsMade) {
    orv::test::setEnv("ORVENDA_WORD", "absent");
    // SetUp has already installed the automation, so it is installed again after the variable is
    // changed.
    ole::installPlatformAutomation();
    numbering::SetCadetNumber(1);
    EXPECT_THROW(individual_assignment::MakeIndividualAssignment(), ole::OleError);
    numbering::SelectedGroup = 1;
    EXPECT_THROW(common_assignment::MakeCommonAssignment(), ole::OleError);
    // Even the drive folder is absent, so the failure comes before any output folder is made.
    EXPECT_FALSE(fs::exists(workspace.machine() / "drive_c"));
}

}  // namespace
}  // namespace orv
