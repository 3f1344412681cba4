// The print-out end to end with the built-in document server: the document it leaves
// open holds one table of 37 rows under nothing else.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/automation.h"
#include "common/cp1251.h"
#include "platform/automation/platform_automation.h"
#include "table_editor/PRINT_BIG.h"
#include "table_editor/tapes.h"
#include "tests/support/docx_text.h"
#include "tests/support/test_support.h"
#include "tests/support/variant_table.h"

namespace orv {
namespace {

using Row = std::vector<std::string>;

// Prints through the installed platform automation and reads the result back from a saved
// document. Automation is installed again for each case, so one that ran with the word processor
// absent does not affect the next.
class PrintBigWithServer : public ::testing::Test {
protected:
    void SetUp() override {
        ole::installPlatformAutomation();
        test::setVariants(test::numberedVariants());
    }
    void TearDown() override {
        PRINT_BIG::ReleaseWord();
        orv::test::unsetEnv("ORVENDA_WORD");
    }

    // The print-out is never saved by the program: save it here to look inside.
    std::filesystem::path saveActiveDocument() const {
        std::filesystem::create_directories(workspace.machine() / "drive_c");
        // Takes whichever document is active, so it has to be called after PrintTable and before
        // another document is opened.
        ole::ConnectWord().get("activedocument").call("saveas", {std::string("c:\\print.docx")});
        return workspace.machine() / "drive_c" / "print.docx";
    }

    test::TempWorkspace workspace;
};

TEST_F(PrintBigWithServer, TheWholeTableBecomesOneTableOf37RowsAnd4Columns) {
    tapes::variant_ empty;
    tapes::SetVariant(2, empty);
    PRINT_BIG::PrintTable();
    const auto found = test::tables(saveActiveDocument());
    ASSERT_EQ(found.size(), 1u);
    const test::Table& table = found[0];
    ASSERT_EQ(table.size(), 37u);
    // Holds because the numbered variants contain no commas; each line splits at its three
    // separators into four cells.
    for (const Row& row : table) EXPECT_EQ(row.size(), 4u);
    EXPECT_EQ(table[0], (Row{"  ", "  ", " ЗАДАЧИ ", "   "}));
    // This heading line begins with a comma, which gives the empty first cell.
    EXPECT_EQ(table[4], (Row{"", "нагрузки(по группам)", "50 80 70 ", " 90 100 40 (%) "}));
    EXPECT_EQ(table[6],
              (Row{"№", "объект регулирования ", "тип регулятора", "регулируемые величины "}));
    EXPECT_EQ(table[7], (Row{"1", "объект 1", "регулятор 1", "величины 1"}));
    // The emptied variant keeps its row and number, so the rows after it do not move up.
    EXPECT_EQ(table[8], (Row{"2", "", "", ""}));
    EXPECT_EQ(table[36], (Row{"30", "объект 30", "регулятор 30", "величины 30"}));
}

TEST_F(PrintBigWithServer, ACommaInAVariantAddsACell) {
    tapes::variant_ v;
    v.objekt.assign(cp1251::fromUtf8("котёл, барабанный"));
    tapes::SetVariant(5, v);
    PRINT_BIG::PrintTable();
    const test::Table table = test::tables(saveActiveDocument()).at(0);
    ASSERT_EQ(table.size(), 37u);
    // Variant 5 is row 6 + 5 = 11. Its line "5,котёл, барабанный,," splits into five cells, and
    // the space after the inner comma stays in the third.
    EXPECT_EQ(table[11].size(), 5u);
    EXPECT_EQ(table[11][2], " барабанный");
}

TEST_F(PrintBigWithServer, WithoutTheWordProcessorItFailsAtOnce) {
    orv::test::setEnv("ORVENDA_WORD", "absent");
    // Installing again after the variable is set replaces the automation that SetUp installed.
    ole::installPlatformAutomation();
    EXPECT_THROW(PRINT_BIG::PrintTable(), ole::OleError);
}

}  // namespace
}  // namespace orv
