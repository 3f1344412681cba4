// The individual and the common assignment against a recording word processor: the
// exact member calls, where a failure stops them, the output paths, and the rule that
// a group's common document is saved once and never replaced.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/nagruzka.h"
#include "generator/numbering.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"
#include "tests/support/fake_word.h"
#include "tests/support/test_support.h"
#include "tests/support/variant_table.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::Call;
using test::Get;
using test::Put;
using test::WordCall;

using ::orv::test::cp;

// Puts a recording word processor in place of a real one, with a full roster of six groups of 30
// and the numbered variant table. Tests compare the recorded calls with expected lists and look in
// the workspace for the files the fake saved.
class Documents : public ::testing::Test {
protected:
    void SetUp() override {
        const char* names[6] = {"ВИ-11", "ВИ-21", "ВИ-31", "ВИ-41", "ВИ-51", "ВИ-61"};
        for (int g = 1; g <= 6; ++g) {
            cursanto_::Roster[g - 1].nazv.assign(cp(names[g - 1]));
            for (int p = 1; p <= 30; ++p) {
                // Names carry their group and place, such as "Курсант 4-7", so a wrong index shows
                // up in the texts and the file names.
                cursanto_::Roster[g - 1].fam[p - 1].assign(
                    cp("Курсант " + std::to_string(g) + "-" + std::to_string(p)));
            }
        }
        test::loadTable(test::numberedVariants());
    }

    // The two modules hold their references beyond a single call. TearDown runs before the
    // fixture's members are destroyed, so they are released while the fake still exists.
    void TearDown() override {
        individual_assignment::ReleaseWord();
        common_assignment::ReleaseWord();
    }

    // Only stores the number, with (group - 1) * 30 + place; the test then makes the documents
    // itself. The highest value, group 6 and place 30, is 180 and fits the byte.
    static void pick(int group, int place) {
        numbering::SetCadetNumber(static_cast<std::uint8_t>((group - 1) * 30 + place));
    }
    static void setSurname(int group, int place, std::string_view utf8) {
        cursanto_::Roster[group - 1].fam[place - 1].assign(cp(utf8));
    }
    static void setGroupName(int group, std::string_view utf8) {
        cursanto_::Roster[group - 1].nazv.assign(cp(utf8));
    }
    // The same folder as "c:\Орвенда5-2006" in the recorded calls, seen from the disk side.
    fs::path outputFolder() const { return workspace.machine() / "drive_c" / u8"Орвенда5-2006"; }

    // Template 1 belongs to the individual assignment and template 2 to the common one. The
    // program folder is converted from CP1251 because the recorded arguments are compared as
    // UTF-8.
    static std::string templatePath(int n) {
        return cp1251::toUtf8(runtime::programFolder()) + "\\_Задание\\Орвенда 2006_" +
               std::to_string(n) + ".DOc";
    }

    test::TempWorkspace workspace;
    test::FakeWord word;
};

// Filling one bookmark takes three calls: fetch the active document, go to the name, insert the
// text. The name is the fourth argument of "goto", and the insertion follows it directly; other
// tests rely on both positions.
std::vector<WordCall> bookmark(const std::string& name, const std::string& text) {
    return {Get("application", "activedocument"),
            Call("document", "goto", {-1, 0, ole::Omitted{}, name}),
            Call("range", "insertafter", {text})};
}

// Builds the whole call list of a shown individual assignment: 5 opening calls, 7 bookmarks of 3
// calls and 3 closing calls, 29 in all. Tests that index into the recording or cut its end depend
// on this layout.
std::vector<WordCall> individualCalls(const std::string& templ,
                                      const std::vector<std::string>& texts,
                                      const std::string& fileName) {
    std::vector<WordCall> calls = {
        Get("application", "Documents"), Call("documents", "add", {templ}),
        Get("application", "Selection"), Get("selection", "FONT"), Put("font", "size", 12)};
    const char* names[7] = {"Familija", "grup",      "nomer",   "objekt",
                            "nagruzka", "regulator", "nact_par"};
    // Texts are matched to names by position, so `texts` needs seven entries in this order.
    // Counting from zero, bookmark i starts at call 5 + 3 * i and its insertion is call 7 + 3 * i.
    for (int i = 0; i < 7; ++i) {
        for (auto& call : bookmark(names[i], texts[i])) calls.push_back(call);
    }
    calls.push_back(Put("application", "Visible", true));
    calls.push_back(Get("application", "activeDocument"));
    calls.push_back(Call("document", "saveas", {fileName}));
    return calls;
}

// The load depends on the group alone and does not rise with its number, so all six are listed.
// The texts expected elsewhere agree: "100" for group 5 and "90" for group 4.
TEST_F(Documents, GroupLoads) {
    const char* loads[6] = {"50", "80", "70", "90", "100", "40"};
    for (int g = 1; g <= 6; ++g) {
        EXPECT_EQ(nagruzka::GroupLoad(static_cast<std::uint8_t>(g)), loads[g - 1]);
    }
}

// The number 123 has to give group 5 and place 3 again, whatever the two selections held before.
// The place also chooses the variant, and the group the load.
TEST_F(Documents, IndividualAssignmentFillsTheSevenBookmarksAndSaves) {
    setSurname(5, 3, "Петров П.П.");
    pick(5, 3);
    numbering::SelectedGroup = 1;  // derived again from the cadet number
    numbering::SelectedPlace = 9;
    individual_assignment::MakeIndividualAssignment();

    EXPECT_EQ(word.calls, individualCalls(templatePath(1),
                                          {"Петров П.П.", "ВИ-51", "3", "объект 3", "100",
                                           "регулятор 3 величины 3", "__________________________"},
                                          "c:\\Орвенда5-2006\\ВИ-51\\Петров П.П..doc"));
    EXPECT_EQ(numbering::SelectedGroup, 5);
    EXPECT_EQ(numbering::SelectedPlace, 3);
    EXPECT_EQ(word.instancesStarted, 1);
    EXPECT_EQ(test::readFile(outputFolder() / u8"ВИ-51" / u8"Петров П.П..doc"), "document 1");
}

// The regulator and its quantities are joined by one blank, which stays even when both are empty.
// With 100 characters on each side the text has 201 and must arrive whole.
TEST_F(Documents, RegulatorTextKeepsTheBlankAndNeverShortens) {
    std::vector<tapes::variant_> table(30);
    table[29] = test::variantOf("", "", "");
    table[0] = test::variantOf(std::string(100, 'o'), std::string(100, 'r'), std::string(100, 'v'));
    test::loadTable(table);

    // The last number, 180, reads the last table entry and number 1 the first, so both ends of the
    // table are covered.
    pick(6, 30);
    individual_assignment::MakeIndividualAssignment();
    pick(1, 1);
    individual_assignment::MakeIndividualAssignment();

    std::vector<std::string> regulatorTexts;
    for (const auto& call : word.calls) {
        if (call.member == "goto" && std::get<std::string>(call.args[3]) == "regulator") {
            // The entry after a "goto" is its insertion, so the next element of the recording
            // holds the text.
            regulatorTexts.push_back(std::get<std::string>((&call + 1)->args[0]));
        }
    }
    ASSERT_EQ(regulatorTexts.size(), 2u);
    EXPECT_EQ(regulatorTexts[0], " ");
    EXPECT_EQ(regulatorTexts[1], std::string(100, 'r') + " " + std::string(100, 'v'));
}

TEST_F(Documents, PickingTheSameCadetAgainMakesAndSavesANewDocument) {
    pick(2, 30);
    individual_assignment::MakeIndividualAssignment();
    // The recording is copied before it is cleared, so that the second run can be compared with it
    // call for call.
    const std::vector<WordCall> first = word.calls;
    word.calls.clear();
    individual_assignment::MakeIndividualAssignment();

    EXPECT_EQ(word.calls, first);
    EXPECT_EQ(word.instancesStarted, 1);  // the running instance gets the second one
    EXPECT_EQ(test::readFile(outputFolder() / u8"ВИ-21" / u8"Курсант 2-30.doc"), "document 2");
}

// A complete run supplies the list of calls, then the run is repeated with a different call
// failing each time. References and output are cleared in between, so that every turn starts the
// word processor afresh and finds no folder from an earlier one.
TEST_F(Documents, AFailingStepEndsTheIndividualAssignmentThere) {
    pick(4, 7);
    individual_assignment::MakeIndividualAssignment();
    const std::vector<WordCall> all = word.calls;
    individual_assignment::ReleaseWord();
    fs::remove_all(outputFolder());
    // The position of the Visible call, counted from zero: 5 opening calls and 21 for the
    // bookmarks put it at 26.
    const auto visible =
        std::find(all.begin(), all.end(), Put("application", "Visible", true)) - all.begin();

    test::expectEachCallToFailInTurn(all, individual_assignment::MakeIndividualAssignment,
                                     [&](int failing, const test::FakeWord& failingWord) {
                                         // The group folder is made after the document is shown,
                                         // so a failure up to and including that call leaves no
                                         // folder, while a later one does.
                                         EXPECT_EQ(fs::exists(outputFolder() / u8"ВИ-41"),
                                                   failing > visible);
                                         EXPECT_EQ(failingWord.filesSaved, 0);
                                         individual_assignment::ReleaseWord();
                                         fs::remove_all(outputFolder());
                                     });
}

TEST_F(Documents, WithoutTheWordProcessorNothingIsCalled) {
    word.registered = false;
    pick(1, 1);
    EXPECT_THROW(individual_assignment::MakeIndividualAssignment(), ole::OleError);
    EXPECT_THROW(common_assignment::MakeCommonAssignment(), ole::OleError);
    // An unregistered word processor stops both assignments before the first member call and
    // before any folder is made.
    EXPECT_TRUE(word.calls.empty());
    EXPECT_FALSE(fs::exists(outputFolder()));
}

// A plain file occupies the group folder's name. The document is still made and filled, the error
// comes from the save, and the file in the way is kept.
TEST_F(Documents, AGroupFolderThatCannotBeMadeFailsAtTheSave) {
    fs::create_directories(outputFolder());
    test::writeFile(outputFolder() / u8"ВИ-31", "a file where the folder belongs");
    pick(3, 2);
    EXPECT_THROW(individual_assignment::MakeIndividualAssignment(), ole::OleError);
    ASSERT_FALSE(word.calls.empty());
    EXPECT_EQ(word.calls.back().member, "saveas");
    EXPECT_EQ(test::readFile(outputFolder() / u8"ВИ-31"), "a file where the folder belongs");
}

// Separators, the other characters Windows forbids in names and control characters each become one
// underscore. Dots are replaced only when the name has nothing else, so ".." becomes "__" while
// ".скрытый" stays. Blanks at the ends and other punctuation are kept.
TEST_F(Documents, NamesAreMadeSafeForFileNames) {
    struct Case {
        const char* name;
        const char* safe;
    } cases[] = {
        {"Иванов И.И.", "Иванов И.И."},
        {"Сидоров-Петров", "Сидоров-Петров"},
        {" Пробел в начале и в конце ", " Пробел в начале и в конце "},
        {"", ""},
        {".", "_"},
        {"..", "__"},
        {"....", "____"},
        {".скрытый", ".скрытый"},
        {"..\\..\\Windows", ".._.._Windows"},
        {"../../etc", ".._.._etc"},
        {"c:\\boot", "c__boot"},
        {"a*b?c\"d<e>f|g", "a_b_c_d_e_f_g"},
        {"таб\tи\nперевод\x01", "таб_и_перевод_"},
        {"№ 5 (старший)", "№ 5 (старший)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1251::toUtf8(assignment_files::SafeFileName(cp(c.name))), c.safe) << c.name;
    }
}

// Only the path uses the altered names: the folder ".." becomes "__" and the slashes in the
// surname become underscores. The text in the document keeps the roster's spelling.
TEST_F(Documents, UnsafeNamesStayInTheGroupFolderAndAreInsertedUnchanged) {
    setGroupName(2, "..");
    setSurname(2, 4, "../../Иванов");
    pick(2, 4);
    individual_assignment::MakeIndividualAssignment();
    common_assignment::MakeCommonAssignment();

    EXPECT_TRUE(fs::is_regular_file(outputFolder() / "__" / u8".._.._Иванов.doc"));
    EXPECT_TRUE(fs::is_regular_file(outputFolder() / "__" / u8"Общее Задание.doc"));
    // Calls 7 and 10 are the insertions at the first two bookmarks, the surname and the group.
    EXPECT_EQ(word.calls[7], Call("range", "insertafter", {"../../Иванов"}));
    EXPECT_EQ(word.calls[10], Call("range", "insertafter", {".."}));
    EXPECT_EQ(word.calls.back(),
              Call("document", "saveas", {"c:\\Орвенда5-2006\\__\\Общее Задание.doc"}));
}

TEST_F(Documents, CommonAssignmentIsSavedOncePerGroupFolder) {
    // The calls of a run that finds the common document in place; a run that saves adds the two
    // below.
    const std::vector<WordCall> shown = {
        Get("application", "Documents"), Call("documents", "add", {templatePath(2)}),
        Get("application", "Selection"), Get("selection", "FONT"),
        Put("font", "size", 12),         Put("application", "Visible", true)};
    std::vector<WordCall> saved = shown;
    saved.push_back(Get("application", "activeDocument"));
    saved.push_back(Call("document", "saveas", {"c:\\Орвенда5-2006\\ВИ-61\\Общее Задание.doc"}));
    const fs::path common = outputFolder() / u8"ВИ-61" / u8"Общее Задание.doc";

    numbering::SelectedGroup = 6;  // as the individual assignment left it
    common_assignment::MakeCommonAssignment();
    EXPECT_EQ(word.calls, saved);
    EXPECT_EQ(test::readFile(common), "document 1");

    word.calls.clear();
    common_assignment::MakeCommonAssignment();
    EXPECT_EQ(word.calls, shown);  // shown again, not saved
    EXPECT_EQ(test::readFile(common), "document 1");

    fs::remove(common);
    word.calls.clear();
    common_assignment::MakeCommonAssignment();
    EXPECT_EQ(word.calls, saved);
    // Three documents were made by now but the second was not saved, so the fake's numbers follow
    // the saves.
    EXPECT_EQ(test::readFile(common), "document 2");
}

// The batch works through MakeUnseen, which takes group and place directly. It saves and closes
// the document itself, without making the application visible or asking for the active document.
TEST_F(Documents, TheBatchFillsAsAPickButShowsNothingAndCloses) {
    // The pick's filling, then saved and closed through the document "add" gave.
    std::vector<WordCall> individual =
        individualCalls(templatePath(1),
                        {"Курсант 4-7", "ВИ-41", "7", "объект 7", "90", "регулятор 7 величины 7",
                         "__________________________"},
                        "");
    // The file name passed above is empty because the last three calls, the save among them, are
    // cut off here: 29 become 26.
    individual.resize(individual.size() - 3);  // no Visible, no activeDocument, no saveas
    individual.push_back(Call("document", "saveas", {"c:\\Орвенда5-2006\\ВИ-41\\Курсант 4-7.doc"}));
    individual.push_back(Call("document", "Close", {0}));
    const std::vector<WordCall> common = {
        Get("application", "Documents"),
        Call("documents", "add", {templatePath(2)}),
        Get("application", "Selection"),
        Get("selection", "FONT"),
        Put("font", "size", 12),
        Call("document", "saveas", {"c:\\Орвенда5-2006\\ВИ-41\\Общее Задание.doc"}),
        Call("document", "Close", {0})};

    // The path comes back in CP1251, so the expected text is converted before comparing.
    EXPECT_EQ(individual_assignment::MakeUnseen(4, 7),
              cp("c:\\Орвенда5-2006\\ВИ-41\\Курсант 4-7.doc"));
    EXPECT_EQ(word.calls, individual);
    word.calls.clear();
    // The result tells whether a document was made: true for this first call, false once the file
    // is there.
    EXPECT_TRUE(common_assignment::MakeUnseen(4));
    EXPECT_EQ(word.calls, common);
    // Once there, the common document is neither opened nor replaced.
    word.calls.clear();
    EXPECT_FALSE(common_assignment::MakeUnseen(4));
    EXPECT_TRUE(word.calls.empty());
    EXPECT_EQ(test::readFile(outputFolder() / u8"ВИ-41" / u8"Общее Задание.doc"), "document 2");
}

TEST_F(Documents, ABatchDocumentThatFailsIsClosedUnsaved) {
    // The fourth bookmark's insertion fails: the document is closed, the error goes on.
    word.failAt = 5 + 3 * 3 + 2;
    EXPECT_THROW(individual_assignment::MakeUnseen(2, 3), ole::OleError);
    EXPECT_EQ(word.calls.back(), Call("document", "Close", {0}));
    // The folder is not made until the filling is done, so this failure leaves nothing on disk.
    EXPECT_FALSE(fs::exists(outputFolder() / u8"ВИ-21"));
}

// The file's presence alone decides, whoever wrote it. The run ends with showing the new document,
// and no save follows.
TEST_F(Documents, ACommonDocumentPutThereByOtherMeansIsKept) {
    fs::create_directories(outputFolder() / u8"ВИ-11");
    test::writeFile(outputFolder() / u8"ВИ-11" / u8"Общее Задание.doc", "the department's own");
    numbering::SelectedGroup = 1;
    common_assignment::MakeCommonAssignment();
    EXPECT_EQ(word.calls.back(), Put("application", "Visible", true));
    EXPECT_EQ(test::readFile(outputFolder() / u8"ВИ-11" / u8"Общее Задание.doc"),
              "the department's own");
}

TEST_F(Documents, CommonAssignmentUsesTheGroupTheIndividualOneLeft) {
    // Number 90 is the last of group 3, a boundary where dividing by 30 without first taking off
    // one would give group 4.
    pick(3, 30);
    individual_assignment::MakeIndividualAssignment();
    // Number 1 belongs to group 1, so a second derivation would put the document in the folder of
    // ВИ-11.
    numbering::SelectedCadetNumber = 1;  // not looked at again
    common_assignment::MakeCommonAssignment();
    EXPECT_TRUE(fs::is_regular_file(outputFolder() / u8"ВИ-31" / u8"Общее Задание.doc"));
    EXPECT_FALSE(fs::exists(outputFolder() / u8"ВИ-11"));
}

// A pick looks at the group once, before the cadet's document is saved: whether the
// common document is there then, and a cadet's document saved under its name counts.
TEST_F(Documents, APickSavesTheCommonDocumentOnlyWhereTheGroupLacksIt) {
    const fs::path common = outputFolder() / u8"ВИ-51" / u8"Общее Задание.doc";
    // Makes both documents for one cadet of group 5 and counts the saves under the common
    // document's path, whichever assignment made them.
    const auto pickBoth = [&](int place) {
        word.calls.clear();
        pick(5, place);
        individual_assignment::MakeIndividualAssignment();
        common_assignment::MakeCommonAssignment();
        int saves = 0;
        for (const WordCall& call : word.calls)
            saves +=
                call == Call("document", "saveas", {"c:\\Орвенда5-2006\\ВИ-51\\Общее Задание.doc"});
        return saves;
    };
    // With this surname the cadet's own file gets exactly the common document's path.
    setSurname(5, 4, "Общее Задание");
    EXPECT_EQ(pickBoth(4), 1);  // his own document, not the common one after it
    EXPECT_EQ(test::readFile(common), "document 1");
    fs::remove(common);
    EXPECT_EQ(pickBoth(5), 1);
    // The cadet's own document was the second save, so the common one is the third.
    EXPECT_EQ(test::readFile(common), "document 3");
    EXPECT_EQ(pickBoth(6), 0);
    EXPECT_EQ(test::readFile(common), "document 3");
}

// Works as the test for the individual assignment does, over the eight calls of a saving run. The
// output needs no clearing between turns: nothing is ever saved, so no common document turns up to
// shorten the next run.
TEST_F(Documents, AFailingStepEndsTheCommonAssignmentThere) {
    numbering::SelectedGroup = 2;
    common_assignment::MakeCommonAssignment();
    const std::vector<WordCall> all = word.calls;
    common_assignment::ReleaseWord();
    fs::remove_all(outputFolder());

    test::expectEachCallToFailInTurn(all, common_assignment::MakeCommonAssignment,
                                     [](int, const test::FakeWord& failingWord) {
                                         EXPECT_EQ(failingWord.filesSaved, 0);
                                         common_assignment::ReleaseWord();
                                     });
}

// Each module keeps references of its own, and the application object is shared. Releasing the
// individual one therefore drops just its range, and the application lives on until the common one
// lets go as well.
TEST_F(Documents, WordReferencesAreKeptUntilTheModuleEnds) {
    pick(1, 5);
    individual_assignment::MakeIndividualAssignment();
    common_assignment::MakeCommonAssignment();
    EXPECT_EQ(word.objectsAlive(),
              3);  // the application, the first one's range, the second one's selection
    individual_assignment::ReleaseWord();
    EXPECT_EQ(word.objectsAlive(), 2);  // the common one's application and selection
    common_assignment::ReleaseWord();
    EXPECT_EQ(word.objectsAlive(), 0);
}

}  // namespace
}  // namespace orv
