// The generator's two documents made by LibreOffice, headless, compared with the built-in
// word processor's for the same pick: the same text at each bookmark, in the same story,
// and the same paragraphs; from the project's templates and from the same template saved
// as Word 97 and as ODF by LibreOffice.

#include <gtest/gtest.h>

#include "common/automation.h"
#include "common/cp1251.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
#include "platform/automation/automation_builtin.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"
#include "tests/support/docx_text.h"
#include "tests/support/office_fixture.h"
#include "tests/support/variant_table.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::cp;

// The documents of one pick, moved aside.
struct Pick {
    fs::path individual;
    fs::path common;
};

class OfficeDocuments : public test::OfficeTest {
protected:
    OfficeDocuments() {
        program.put(u8"_Задание/Орвенда 2006_1.DOc", test::utf8Path(ORVENDA_TEMPLATE_1));
        program.put(u8"_Задание/Орвенда 2006_2.DOc", test::utf8Path(ORVENDA_TEMPLATE_2));
        cursanto_::StartBuiltIn();
        cursanto_::Roster[4].nazv.assign(cp("ВИ-51"));
        cursanto_::Roster[4].fam[2].assign(cp("Петров П.П."));
        test::loadTable(test::numberedVariants());
    }

    // Group 5, place 3, with the object system installed now; the documents end up in
    // a folder of their own named `as`.
    Pick pick(const std::string& as) {
        numbering::SetCadetNumber(4 * 30 + 3);
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
        individual_assignment::ReleaseWord();
        common_assignment::ReleaseWord();
        const fs::path group = workspace.machine() / "drive_c" / u8"Орвенда5-2006" / u8"ВИ-51";
        const fs::path aside = workspace.root() / as;
        fs::rename(group, aside);
        return {aside / u8"Петров П.П..doc", aside / u8"Общее Задание.doc"};
    }

    Pick builtinPick() {
        ole::BuiltinComRuntime builtin;
        ole::installComRuntime(&builtin);
        Pick made = pick("builtin");
        installOffice();
        return made;
    }

    static void expectSameContent(const Pick& office, const Pick& builtin) {
        const auto bookmarks = test::bookmarkTexts(office.individual);
        EXPECT_EQ(bookmarks, test::bookmarkTexts(builtin.individual));
        ASSERT_EQ(bookmarks.count("Familija"), 1u);
        EXPECT_NE(bookmarks.at("Familija").paragraph.find("Петров П.П."), std::string::npos);
        EXPECT_NE(bookmarks.at("nact_par").paragraph.find("__________________________"),
                  std::string::npos);
        EXPECT_EQ(test::paragraphs(office.individual), test::paragraphs(builtin.individual));
        EXPECT_EQ(test::tables(office.individual), test::tables(builtin.individual));
        EXPECT_EQ(test::paragraphs(office.common), test::paragraphs(builtin.common));
    }

    test::ProgramFolder program{workspace.root() / "program"};
};

TEST_F(OfficeDocuments, APickHoldsWhatTheBuiltInWordProcessorWrites) {
    const Pick office = pick("office");
    expectSameContent(office, builtinPick());
    // Saved in the built-in word processor's format, whatever the extension says.
    EXPECT_FALSE(test::zipPart(office.individual, "word/document.xml").empty());
}

TEST_F(OfficeDocuments, Word97AndOdfTemplatesGiveTheSameSheet) {
    const Pick builtin = builtinPick();
    for (const char* converted : {ORVENDA_TEMPLATE_1_DOC, ORVENDA_TEMPLATE_1_ODT}) {
        SCOPED_TRACE(converted);
        program.put(u8"_Задание/Орвенда 2006_1.DOc", test::utf8Path(converted));
        const Pick office = pick(fs::path(converted).extension().string().substr(1));
        const auto bookmarks = test::bookmarkTexts(office.individual);
        EXPECT_EQ(bookmarks, test::bookmarkTexts(builtin.individual));
        EXPECT_EQ(test::paragraphs(office.individual), test::paragraphs(builtin.individual));
    }
}

}  // namespace
}  // namespace orv
