// The table editor's print-out made by LibreOffice, headless, compared with the built-in
// word processor's for the same table: the same table, row by row and cell by cell, and
// the same call log.

#include <gtest/gtest.h>

#include "common/automation.h"
#include "common/cp1251.h"
#include "platform/automation/automation_builtin.h"
#include "table_editor/PRINT_BIG.h"
#include "table_editor/tapes.h"
#include "tests/support/docx_text.h"
#include "tests/support/office_fixture.h"
#include "tests/support/variant_table.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class OfficePrintOut : public test::OfficeTest {
protected:
    OfficePrintOut() { test::setVariants(test::numberedVariants()); }

    // The print-out, saved here to look inside (the program never saves it), with the
    // calls it made.
    std::pair<fs::path, std::vector<std::string>> printOut(const std::string& as) {
        const fs::path log = workspace.root() / (as + ".log");
        test::setEnv("ORVENDA_WORD_LOG", log.string());
        PRINT_BIG::PrintTable();
        PRINT_BIG::ReleaseWord();
        test::unsetEnv("ORVENDA_WORD_LOG");
        fs::create_directories(workspace.machine() / "drive_c");
        ole::ConnectWord().get("activedocument").call("saveas", {std::string("c:\\print.docx")});
        const fs::path aside = workspace.root() / (as + ".docx");
        fs::rename(workspace.machine() / "drive_c" / "print.docx", aside);
        return {aside, test::lines(test::readFile(log))};
    }
};

TEST_F(OfficePrintOut, HoldsTheBuiltInWordProcessorsTableCellByCell) {
    tapes::variant_ v;
    v.objekt.assign(cp1251::fromUtf8("котёл, барабанный"));
    tapes::SetVariant(5, v);
    tapes::SetVariant(2, tapes::variant_{});
    const auto [office, officeCalls] = printOut("office");
    ole::BuiltinComRuntime builtin;
    ole::installComRuntime(&builtin);
    const auto [own, ownCalls] = printOut("builtin");

    EXPECT_EQ(officeCalls, ownCalls);
    // The print-out's own calls, then the save's two.
    EXPECT_EQ(officeCalls.size(), 5u + 37u * 2u + 2u + 2u);
    const std::vector<test::Table> tables = test::tables(office);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].size(), 37u);
    EXPECT_EQ(tables[0][0], (std::vector<std::string>{"  ", "  ", " ЗАДАЧИ ", "   ", ""}));
    EXPECT_EQ(tables[0][11][2], " барабанный");
    EXPECT_EQ(tables, test::tables(own));
    EXPECT_EQ(test::paragraphs(office), test::paragraphs(own));
}

}  // namespace
}  // namespace orv
