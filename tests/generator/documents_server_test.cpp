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
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"
#include "tests/support/docx_text.h"
#include "tests/support/test_support.h"
#include "tests/support/variant_table.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using ::orv::test::cp;

// Runs both assignments against the built-in document server, with real templates and a roster in
// which group 5 has two cadets of its own. The tests then read the documents from the workspace's
// machine folder.
class DocumentsWithServer : public ::testing::Test {
protected:
    void SetUp() override {
        program.put(u8"_Задание/Орвенда 2006_1.DOc", test::utf8Path(ORVENDA_TEMPLATE_1));
        program.put(u8"_Задание/Орвенда 2006_2.DOc", test::utf8Path(ORVENDA_TEMPLATE_2));
        ole::installPlatformAutomation();
        cursanto_::StartBuiltIn();
        // Roster and fam count from 0: this is group 5, with its places 3 and 4 below.
        cursanto_::Roster[4].nazv.assign(cp("ВИ-51"));
        cursanto_::Roster[4].fam[2].assign(cp("Петров П.П."));
        cursanto_::Roster[4].fam[3].assign(cp("Сидоров С.С."));
        test::loadTable(test::numberedVariants());
    }
    // The modules keep their word processor references between calls, so they are released after
    // each test. The environment belongs to the whole process, and a setting left behind would
    // reach the next test.
    void TearDown() override {
        individual_assignment::ReleaseWord();
        common_assignment::ReleaseWord();
        orv::test::unsetEnv("ORVENDA_WORD");
        orv::test::setEnv("ORVENDA_VIEWER", "");
    }

    // Cadets are numbered through the groups, 30 to each: group 5, place 3 is 4 * 30 + 3 = 123,
    // and the highest, 180, still fits the byte. The individual assignment goes first because it
    // derives the selected group, which the common one then uses.
    static void pick(int group, int place) {
        numbering::SetCadetNumber(static_cast<std::uint8_t>((group - 1) * 30 + place));
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
    }
    fs::path groupFolder(const fs::path& name) const {
        return workspace.machine() / "drive_c" / u8"Орвенда5-2006" / name;
    }

    // Declared before `program`, whose initialiser needs the workspace's root.
    test::TempWorkspace workspace;
    test::ProgramFolder program{workspace.root() / "program"};
};

TEST_F(DocumentsWithServer, TheCadetsSheetHoldsHisTextsAtTheBookmarks) {
    pick(5, 3);
    // The surname ends in a dot of its own, hence two dots before "doc".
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

    // Another cadet of the same group: he gets his own sheet, while the common document keeps its
    // bytes and its time of writing.
    pick(5, 4);
    EXPECT_EQ(test::readFile(common), first);
    EXPECT_EQ(fs::last_write_time(common), written);
    EXPECT_TRUE(fs::is_regular_file(groupFolder(u8"ВИ-51") / u8"Сидоров С.С..doc"));
    fs::remove(common);
    // Whether the file exists decides: once removed, it is saved again, even for a cadet already
    // served.
    pick(5, 4);
    EXPECT_TRUE(fs::is_regular_file(common));
}

TEST_F(DocumentsWithServer, ShownDocumentsReachTheViewer) {
    const fs::path shown = workspace.root() / "shown.txt";
    orv::test::setEnv("ORVENDA_VIEWER", ORVENDA_VIEWER_RECORDER " " + shown.string());

    // Neither the group nor the cadet was set up here, so both come from StartBuiltIn.
    pick(1, 1);
    // The viewer runs detached: wait for both documents to arrive, each with its text.
    const auto lines = [&] {
        std::vector<std::string> files;
        // Opened anew at each poll, to see what the viewer has added since.
        std::ifstream record(shown);
        for (std::string line; std::getline(record, line);) files.push_back(line);
        return files;
    };
    // Waits at most 200 * 50 ms, or 10 seconds; the assertion below reports documents that did not
    // arrive.
    for (int i = 0; i < 200 && lines().size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<std::string> files = lines();
    ASSERT_EQ(files.size(), 2u);
    // The recorded paths are UTF-8. Going through u8string makes fs::path read them so, whatever
    // the platform's narrow encoding is.
    for (const std::string& file : files)
        EXPECT_FALSE(test::paragraphs(fs::path(std::u8string(file.begin(), file.end()))).empty())
            << file;
}

TEST_F(DocumentsWithServer, WithoutTheWordProcessorNothingIsMade) {
    orv::test::setEnv("ORVENDA_WORD", "absent");
    // SetUp installed the automation before the variable was set, so it is installed again with
    // the variable in place.
    ole::installPlatformAutomation();
    numbering::SetCadetNumber(1);
    EXPECT_THROW(individual_assignment::MakeIndividualAssignment(), ole::OleError);
    // Set by hand, so that the common assignment does not depend on how far the failed individual
    // one came.
    numbering::SelectedGroup = 1;
    EXPECT_THROW(common_assignment::MakeCommonAssignment(), ole::OleError);
    EXPECT_FALSE(fs::exists(workspace.machine() / "drive_c"));
}

}  // namespace
}  // namespace orv
