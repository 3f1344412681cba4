// The built-in "Word.Application", driven through ConnectWord and AutoObject calls in
// the order the generator and the table editor make them.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "common/automation.h"
#include "common/cp1251.h"
#include "docx_fixture.h"
#include "platform/automation/platform_automation.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/operation_end.h"
#include "platform/runtime/paths.h"
#include "platform/wordserver/blank_parts.h"
#include "platform/wordserver/call_log.h"
#include "platform/wordserver/viewer.h"
#include "tests/support/test_support.h"

namespace orv::word {
namespace {

namespace fs = std::filesystem;
using ole::AutoObject;
using ole::OleError;
using ole::Omitted;

using ::orv::test::cp;

using ScopedEnv = test::ScopedEnv;

// The document defaults give Liberation Serif at 14 points (w:sz counts half points, so 28), and
// the style Body overrides the font with DejaVu Sans. Template 1 has runs that name no font
// themselves, so the fonts expected of inserted text can come from here alone: "Иванов" from the
// defaults, "100" through the paragraph style Body.
const char kStyles[] =
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Liberation Serif\" "
    "w:hAnsi=\"Liberation Serif\" w:cs=\"Liberation Serif\"/><w:sz w:val=\"28\"/></w:rPr>"
    "</w:rPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
    "w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Body\"><w:name w:val=\"Body\"/>"
    "<w:basedOn w:val=\"Normal\"/><w:rPr><w:rFonts w:ascii=\"DejaVu Sans\" w:hAnsi=\"DejaVu "
    "Sans\"/>"
    "</w:rPr></w:style>";

// Template 1: the seven bookmarks, placed every way a template can hold them.
const char kTemplate1[] =
    // empty bookmark after a bold label
    "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
    "<w:t xml:space=\"preserve\">Курсант: </w:t></w:r>"
    "<w:bookmarkStart w:id=\"0\" w:name=\"Familija\"/><w:bookmarkEnd w:id=\"0\"/></w:p>\n"
    // empty bookmark opening a paragraph
    "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"grup\"/><w:bookmarkEnd w:id=\"1\"/>"
    "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\"> группа</w:t></w:r></w:p>\n"
    // bookmark over text
    "<w:p><w:r><w:t xml:space=\"preserve\">Вариант </w:t></w:r>"
    "<w:bookmarkStart w:id=\"2\" w:name=\"nomer\"/><w:r><w:t>N</w:t></w:r><w:bookmarkEnd "
    "w:id=\"2\"/></w:p>\n"
    // bookmark in a table cell
    "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol "
    "w:w=\"4000\"/>"
    "<w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"4000\" "
    "w:type=\"dxa\"/></w:tcPr>"
    "<w:p><w:r><w:t>Объект</w:t></w:r></w:p></w:tc><w:tc><w:tcPr><w:tcW w:w=\"4000\" "
    "w:type=\"dxa\"/>"
    "</w:tcPr><w:p><w:bookmarkStart w:id=\"3\" w:name=\"objekt\"/><w:bookmarkEnd w:id=\"3\"/></w:p>"
    "</w:tc></w:tr></w:tbl>\n"
    // bookmark between two runs, in a styled paragraph
    "<w:p><w:pPr><w:pStyle w:val=\"Body\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Нагрузка "
    "</w:t></w:r>"
    "<w:bookmarkStart w:id=\"4\" w:name=\"nagruzka\"/><w:bookmarkEnd "
    "w:id=\"4\"/><w:r><w:t>%</w:t></w:r></w:p>\n"
    // bookmark starting between paragraphs
    "<w:bookmarkStart w:id=\"5\" w:name=\"regulator\"/><w:p><w:bookmarkEnd w:id=\"5\"/></w:p>\n"
    // bookmark after a run with its own fonts and language
    "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:sz w:val=\"20\"/>"
    "<w:lang w:val=\"en-US\"/></w:rPr><w:t xml:space=\"preserve\">Подпись: </w:t></w:r>"
    "<w:bookmarkStart w:id=\"6\" w:name=\"nact_par\"/><w:bookmarkEnd w:id=\"6\"/></w:p>\n";

// Template 2: no bookmarks, an empty first paragraph.
const char kTemplate2[] = "<w:p/><w:p><w:r><w:t>Общее задание на курсовую работу</w:t></w:r></w:p>";

// The values that go into the bookmarks, held as the Windows-1251 bytes that the automation calls
// take. ivanov() fills the struct by position and the fields share one type, so reordering them
// would swap values without a compile error.
struct Pick {
    std::string surname, group, place, objekt, load, regulator;
};

// The digits stay outside cp() because ASCII reads the same in UTF-8 and Windows-1251. Tests copy
// this pick and change single fields, so changing a value here changes what several of them
// expect.
Pick ivanov() {
    return {cp("Иванов"), "251", "7", cp("Печь"), "100", cp("ПИД температура")};
}

// Looks the bookmark up afresh on the active document each time, so earlier insertions need no
// bookkeeping here. An unknown name makes the goto throw, which ends the calling test with that
// error.
void insertAtBookmark(const AutoObject& word, const std::string& name, const std::string& text) {
    const AutoObject document = word.get("activedocument");
    // -1 asks for a bookmark, the one kind of target the server accepts; with 1 the call fails, as
    // FailuresNameWhatFailed checks. The third argument is left out rather than passed as zero,
    // and the call log writes it as null.
    const AutoObject range = document.call("goto", {-1, 0, Omitted{}, name});
    range.call("insertafter", {text});
}

// The individual assignment, call for call.
void makeIndividualAssignment(const std::string& templatePath, const Pick& pick,
                              const std::string& fileName) {
    // Relies on SetUp having installed the platform automation.
    // AFolderWithoutWriteRightsRefusesTheSave repeats that installation inside its unprivileged
    // run before it connects.
    const AutoObject word = ole::ConnectWord();
    word.get("Documents").call("add", {templatePath});
    // Has to follow the add: with no document open, asking for the selection is an error.
    const AutoObject selection = word.get("Selection");
    // The size belongs to the insertion point and does not reach text put in through bookmark
    // ranges. The signature line inserted below keeps the w:sz of 20 from the run before it,
    // although 12 points would be written as 24.
    selection.get("FONT").put("size", 12);
    insertAtBookmark(word, "Familija", pick.surname);
    insertAtBookmark(word, "grup", pick.group);
    insertAtBookmark(word, "nomer", pick.place);
    insertAtBookmark(word, "objekt", pick.objekt);
    insertAtBookmark(word, "nagruzka", pick.load);
    insertAtBookmark(word, "regulator", pick.regulator);
    insertAtBookmark(word, "nact_par", std::string(26, '_'));
    // Making the document visible before saving it is part of what is tested. Showing waits for
    // the end of the operation, so the viewer is handed the file that the next line saves and not
    // a copy of an unsaved document.
    word.put("Visible", true);
    word.get("activeDocument").call("saveas", {fileName});
}

// The common assignment, call for call.
void makeCommonAssignment(const std::string& templatePath, const std::string& fileName) {
    // No bookmark is filled here, so the size set on the selection is the one change to the
    // template's content. It lands on the mark of the empty first paragraph.
    const AutoObject word = ole::ConnectWord();
    word.get("Documents").call("add", {templatePath});
    word.get("Selection").get("FONT").put("size", 12);
    word.put("Visible", true);
    word.get("activeDocument").call("saveas", {fileName});
}

// The printable table, call for call.
void printTable(const std::vector<std::string>& lines) {
    // Each line becomes a paragraph and then a table row, and each comma starts a new cell. Commas
    // cannot be escaped, so one inside a text splits it too. The document is left unsaved: callers
    // save it with saveActive, or leave it so to see how unsaved documents are shown.
    const AutoObject word = ole::ConnectWord();
    word.get("Documents").call("add");
    const AutoObject range = word.get("selection").get("range");
    // 0 collapses the range to its end. RangesFollowATableMadeOfTheirText shows the effect on a
    // range with content, where text inserted afterwards lands behind the table.
    range.call("collapse", {0});
    for (const std::string& line : lines) {
        // Both insertions extend the range, so after the loop it spans the lines from first to
        // last and the conversion takes them all. The paragraph break after the last line leaves
        // an empty paragraph, which ends up behind the table.
        range.call("insertafter", {line});
        range.call("insertParagraphafter");
    }
    range.call("converttotable", {","});
    word.put("Visible", true);
}

// Matches the whole text of a w:t element, so finding "251" also proves that the insertion was not
// merged into the neighbouring " группа". Without a match the test is marked failed and a null
// node is returned; pugixml lets callers go on asking a null node for children and attributes, so
// their checks fail without a crash.
pugi::xml_node runWithText(const test::Docx& docx, const char* text) {
    const pugi::xml_node t = docx.body().find_node([&](pugi::xml_node n) {
        return std::string_view(n.name()) == "w:t" && std::string_view(n.child_value()) == text;
    });
    EXPECT_TRUE(t) << "no run holds '" << text << "'";
    return t.parent();
}

// Gives each test a workspace of its own with both templates in the program folder and an output
// folder on the mapped drive c:. Tests may therefore overwrite templates and files without
// affecting one another.
class WordServer : public ::testing::Test {
protected:
    // The templates are .docx packages under the name ending .DOc, so the server has to go by
    // content. Template 2 is written without kStyles, which is why font checks use template 1.
    void SetUp() override {
        ole::installPlatformAutomation();
        fs::create_directories(programFolder() / u8"_Задание");
        test::writeDocx(programFolder() / u8"_Задание/Орвенда 2006_1.DOc", kTemplate1, kStyles);
        test::writeDocx(programFolder() / u8"_Задание/Орвенда 2006_2.DOc", kTemplate2);
        // Saving does not create missing folders, it fails and names the reason, so the folder the
        // assignments go to must exist first. ASSERT stops the test here if it cannot be made.
        ASSERT_TRUE(runtime::forceDirectories(cp("c:\\Орвенда5-2006\\251")));
    }

    fs::path programFolder() const { return ws.cwd() / "gen"; }
    // As the generator builds it: its folder (ending in "/"), then "\_Задание\…".
    std::string templatePath(int n) const {
        // For n = 1 this ends in "gen/\_Задание\Орвенда 2006_1.DOc", with a slash and a backslash
        // side by side. The server has to map such a path to the host's form, which is why tests
        // expecting an error text pass it through runtime::hostPath first.
        return cp(programFolder().string() + "/\\_Задание\\Орвенда 2006_" + std::to_string(n) +
                  ".DOc");
    }
    // The host's view of c:\Орвенда5-2006\251. The name is UTF-8, unlike the Windows-1251 paths
    // given to SaveAs, and an empty name yields the folder itself, which
    // PickingAgainReplacesTheFileAndLeavesNothingBeside uses to count its entries.
    fs::path output(const char* name) const {
        return ws.machine() / u8"drive_c/Орвенда5-2006/251" / test::utf8Path(name);
    }

    test::TempWorkspace ws;
};

// Follows one pick from template to saved file: first the texts, then the bookmarks, then the
// formatting of the inserted runs. The table's texts are missing from the list of paragraphs and
// are checked through tableCells.
TEST_F(WordServer, IndividualAssignmentFillsTheSevenBookmarks) {
    makeIndividualAssignment(templatePath(1), ivanov(), cp("c:\\Орвенда5-2006\\251\\Иванов.doc"));

    const auto docx = test::readDocx(output("Иванов.doc"));
    ASSERT_TRUE(docx);
    test::expectValidPackage(*docx);
    EXPECT_EQ(
        test::paragraphTexts(*docx),
        (std::vector<std::string>{"Курсант: Иванов", "251 группа", "Вариант 7N", "Нагрузка 100%",
                                  "ПИД температура", "Подпись: " + std::string(26, '_')}));
    EXPECT_EQ(test::tableCells(*docx), (std::vector<std::vector<std::string>>{{"Объект", "Печь"}}));
    // An empty bookmark stays before the text; one over text takes it in.
    EXPECT_EQ(test::bookmarkedText(*docx, "Familija"), "");
    EXPECT_EQ(test::textAfterBookmark(*docx, "Familija"), "Иванов");
    EXPECT_EQ(test::textAfterBookmark(*docx, "grup"), "251 группа");
    // The template has "N" inside this bookmark, and the place number 7 comes out in front of it.
    // Inserting after a bookmark's range thus does not mean after its text: the result is "7N",
    // still wholly within the bookmark.
    EXPECT_EQ(test::bookmarkedText(*docx, "nomer"), "7N");
    EXPECT_EQ(test::textAfterBookmark(*docx, "regulator"), "ПИД температура");

    // Each inserted run keeps the formatting it joins, names its fonts and is Russian.
    const pugi::xml_node surname = runWithText(*docx, "Иванов").child("w:rPr");
    // Bold comes from the label "Курсант: " in front of the bookmark. In the paragraph of grup
    // nothing precedes the bookmark, so "251" takes the italics of the text after it.
    EXPECT_TRUE(surname.child("w:b"));
    EXPECT_STREQ(surname.child("w:rFonts").attribute("w:hAnsi").value(), "Liberation Serif");
    EXPECT_STREQ(surname.child("w:lang").attribute("w:val").value(), "ru-RU");
    // WordprocessingML fixes the order of the elements in w:rPr: fonts come before bold, and the
    // language comes after the size. Properties added to an existing run must be put in their
    // places and not simply appended, hence the checks on first and last child.
    EXPECT_STREQ(surname.first_child().name(), "w:rFonts");
    EXPECT_TRUE(runWithText(*docx, "251").child("w:rPr").child("w:i"));
    EXPECT_STREQ(
        runWithText(*docx, "100").child("w:rPr").child("w:rFonts").attribute("w:ascii").value(),
        "DejaVu Sans");
    // The label before this bookmark has Arial, size 20 and the language en-US. The inserted line
    // takes over font and size, while the language is replaced by ru-RU.
    const pugi::xml_node line = runWithText(*docx, std::string(26, '_').c_str()).child("w:rPr");
    EXPECT_STREQ(line.child("w:rFonts").attribute("w:ascii").value(), "Arial");
    EXPECT_STREQ(line.child("w:sz").attribute("w:val").value(), "20");
    EXPECT_STREQ(line.child("w:lang").attribute("w:val").value(), "ru-RU");
    EXPECT_EQ(std::string(line.last_child().name()), "w:lang");
    // Without this attribute, leading and trailing blanks of a w:t may be dropped by the program
    // that reads the document.
    EXPECT_STREQ(runWithText(*docx, "Иванов").child("w:t").attribute("xml:space").value(),
                 "preserve");
}

// The texts hold what a careless conversion would lose: the letter Ё, the sign №, characters that
// XML must escape, and a tab. They are compared after reading the saved package back, so escaping
// and unescaping are covered together.
TEST_F(WordServer, TextsArriveAsWindows1251AndAreWrittenAsUtf8) {
    Pick pick = ivanov();
    pick.surname = cp("Ёлкин А.Б.");
    pick.regulator = " ";  // both fields empty: one space
    pick.objekt = cp("№5 <печь> & \"котёл\"\tвторой");
    // The surname ends in a dot of its own, so the file name has two dots before "doc". The name
    // must come out unchanged, since the test looks for exactly that file.
    makeIndividualAssignment(templatePath(1), pick, cp("c:\\Орвенда5-2006\\251\\Ёлкин А.Б..doc"));

    const auto docx = test::readDocx(output("Ёлкин А.Б..doc"));
    ASSERT_TRUE(docx);
    test::expectValidPackage(*docx);
    EXPECT_EQ(test::textAfterBookmark(*docx, "Familija"), "Ёлкин А.Б.");
    // Index 4 is the paragraph of the bookmark regulator: Familija, grup, nomer and nagruzka come
    // before it, and the table between nomer and nagruzka is not counted. A lone space must
    // survive as text.
    EXPECT_EQ(test::paragraphTexts(*docx)[4], " ");
    EXPECT_EQ(test::tableCells(*docx)[0][1], "№5 <печь> & \"котёл\"\tвторой");
}

// Rewrites template 2 so that its content type is that of a template, then checks that the result
// is a valid document with the texts unchanged.
TEST_F(WordServer, CommonAssignmentKeepsTheTemplateAndSetsTheTypingSize) {
    // A .dotx-style template: the saved document must say it is a document.
    test::Entries entries = test::docxEntries(kTemplate2, "");
    const std::string document = "wordprocessingml.document.main+xml";
    // The first entry of the fixture is expected to be the list of content types. Were the
    // searched text not in it, find would return npos and replace would throw, so the test cannot
    // go on with an unaltered template.
    std::string& types = entries[0].second;
    types.replace(types.find(document), document.size(), "wordprocessingml.template.main+xml");
    test::writeZip(programFolder() / u8"_Задание/Орвенда 2006_2.DOc", entries);

    makeCommonAssignment(templatePath(2), cp("c:\\Орвенда5-2006\\251\\Общее Задание.doc"));

    const auto docx = test::readDocx(output("Общее Задание.doc"));
    ASSERT_TRUE(docx);
    test::expectValidPackage(*docx);
    EXPECT_EQ(test::paragraphTexts(*docx),
              (std::vector<std::string>{"", "Общее задание на курсовую работу"}));
    // The insertion point sits in the empty first paragraph: its mark keeps size 12.
    const pugi::xml_node mark = docx->body().first_child().child("w:pPr").child("w:rPr");
    // Sizes are stored in half points, so the 12 set on the selection is written as 24. w:szCs
    // holds the same size for complex scripts and must be set along with w:sz.
    EXPECT_STREQ(mark.child("w:sz").attribute("w:val").value(), "24");
    EXPECT_STREQ(mark.child("w:szCs").attribute("w:val").value(), "24");
}

// Seven lines with three commas each, thus four cells each. The blanks around the commas are
// deliberate content: the conversion must keep them, and the expected rows below spell them out.
std::vector<std::string> headingLines() {
    return {cp("  ,  , ЗАДАЧИ ,   "),
            cp(" ,на КУРСОВУЮ РАБОТУ  , по курсу ,АСУ СМУ "),
            cp(" ,на тему ВЫБОР ОПН, регулятора ,САР   "),
            "  ,  ,  ,   ",
            cp(",нагрузки(по группам),50 80 70 , 90 100 40 (%) "),
            "  ,  ,  ,   ",
            cp("№,объект регулирования ,тип регулятора,регулируемые величины ")};
}

// Saves the active document so that a test can read it.
std::unique_ptr<test::Docx> saveActive(const fs::path& machine, const char* name) {
    // Saves to the root of drive c:, which the workspace maps to the folder drive_c. The name is
    // used for both paths, so it should be plain ASCII. The result may be null, so callers assert
    // it before use.
    ole::ConnectWord().get("ActiveDocument").call("SaveAs", {std::string("c:\\") + name});
    return test::readDocx(machine / "drive_c" / name);
}

// Seven heading lines and thirty objects make 37 rows, so object n stands in row 6 + n: object 30
// is rows[36], the last one.
TEST_F(WordServer, PrintableTableHas37RowsOfFourCells) {
    std::vector<std::string> lines = headingLines();
    for (int n = 1; n <= 30; ++n) {
        lines.push_back(std::to_string(n) + cp(",Объект ") + std::to_string(n) +
                        cp(",ПИ,скорость"));
    }
    printTable(lines);

    const auto docx = saveActive(ws.machine(), "table.docx");
    ASSERT_TRUE(docx);
    test::expectValidPackage(*docx);
    const auto rows = test::tableCells(*docx);
    ASSERT_EQ(rows.size(), 37u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"  ", "  ", " ЗАДАЧИ ", "   "}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{"", "нагрузки(по группам)", "50 80 70 ",
                                                 " 90 100 40 (%) "}));
    EXPECT_EQ(rows[6], (std::vector<std::string>{"№", "объект регулирования ", "тип регулятора",
                                                 "регулируемые величины "}));
    EXPECT_EQ(rows[36], (std::vector<std::string>{"30", "Объект 30", "ПИ", "скорость"}));
    for (const auto& row : rows) EXPECT_EQ(row.size(), 4u);
    const pugi::xml_node table = docx->body().child("w:tbl");
    EXPECT_EQ(table.child("w:tblGrid").select_nodes("w:gridCol").size(), 4u);
    // The table, then the empty paragraph that was last, then the section.
    EXPECT_EQ(docx->body().first_child(), table);
    EXPECT_EQ(test::textOf(table.next_sibling()), "");
    EXPECT_EQ(table.next_sibling().next_sibling(), docx->body().child("w:sectPr"));
}

// The widest line sets the number of columns. The second line has five cells, so "1,a,b,c" and
// "3,,," with four each gain one empty cell, and "4" gains four.
TEST_F(WordServer, PrintableTablePadsShortRowsAndKeepsEmptyCells) {
    printTable({"1,a,b,c", cp("2,печь, котёл,ПИ,t"), "3,,,", "4"});
    const auto docx = saveActive(ws.machine(), "table.docx");
    ASSERT_TRUE(docx);
    test::expectValidPackage(*docx);
    EXPECT_EQ(test::tableCells(*docx),
              (std::vector<std::vector<std::string>>{{"1", "a", "b", "c", ""},
                                                     {"2", "печь", " котёл", "ПИ", "t"},
                                                     {"3", "", "", "", ""},
                                                     {"4", "", "", "", ""}}));
    EXPECT_EQ(docx->body().child("w:tbl").child("w:tblGrid").select_nodes("w:gridCol").size(), 5u);
}

// The separators lie in two runs, one bold and one inside a link, and the third cell begins
// exactly where the link does. Cutting at the commas must therefore split both runs and link while
// each piece keeps what it had.
TEST_F(WordServer, TableCellsKeepTheFormattingAndLinksOfTheirPieces) {
    test::writeDocx(programFolder() / "links.docx",
                    "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"row\"/><w:bookmarkEnd w:id=\"0\"/>"
                    "<w:r><w:rPr><w:b/></w:rPr><w:t>a,b,</w:t></w:r><w:hyperlink w:anchor=\"row\">"
                    "<w:r><w:t>c,d</w:t></w:r></w:hyperlink></w:p><w:p/>");
    const AutoObject word = ole::ConnectWord();
    word.get("Documents").call("add", {cp((programFolder() / "links.docx").string())});
    // The bookmark is empty and is named in capitals here. The lookup ignores case, and the
    // conversion takes in the whole paragraph the range stands in, although the range itself holds
    // no text.
    word.get("ActiveDocument")
        .call("GoTo", {-1, Omitted{}, Omitted{}, std::string("ROW")})
        .call("ConvertToTable", {std::string(",")});
    const auto docx = saveActive(ws.machine(), "links.docx");
    ASSERT_TRUE(docx);
    test::expectValidPackage(*docx);
    EXPECT_EQ(test::tableCells(*docx),
              (std::vector<std::vector<std::string>>{{"a", "b", "c", "d"}}));
    const auto cells = docx->body().child("w:tbl").child("w:tr").select_nodes("w:tc");
    EXPECT_TRUE(cells[1].node().child("w:p").child("w:r").child("w:rPr").child("w:b"));
    // "c" and "d" came from one hyperlink, so the link must appear again in each of the two cells
    // with the same target.
    for (int c : {2, 3}) {
        EXPECT_STREQ(
            cells[c].node().child("w:p").child("w:hyperlink").attribute("w:anchor").value(), "row");
    }
    // The bookmark that opened the paragraph moves into the first cell, still in front of its
    // text.
    EXPECT_EQ(test::textAfterBookmark(*docx, "row"), "a");
}

// Two ranges begin at the same spot of a blank document. One grows with each insertion, the other
// stays empty at the front and is used last.
TEST_F(WordServer, RangesGrowAndFollowEdits) {
    const AutoObject word = ole::ConnectWord();
    word.get("Documents").call("add");
    const AutoObject range = word.get("Selection").get("Range");
    const AutoObject start = word.get("Selection").get("Range");
    // A carriage return followed by a line feed counts as one paragraph break, otherwise an empty
    // paragraph would show up between "два" and "три". The tab stays inside its paragraph.
    range.call("InsertAfter", {cp("один\tдва\r\nтри")});
    range.call("insertafter", {cp(" четыре")});
    range.call("InsertParagraphAfter");
    // The literal is split because "f" is a hexadecimal digit and would be read as part of the
    // escape \x01. The control character is dropped on saving, since XML 1.0 cannot hold it, and
    // \v becomes a line break within the paragraph, so the text reads back as "fivesix".
    range.call("insertafter", {std::string("\x01"
                                           "five\vsix")});
    // A range collapsed where the text went in stays before it.
    start.call("insertafter", {std::string(">")});
    const auto docx = saveActive(ws.machine(), "ranges.docx");
    ASSERT_TRUE(docx);
    test::expectValidPackage(*docx);
    EXPECT_EQ(test::paragraphTexts(*docx),
              (std::vector<std::string>{">один\tдва", "три четыре", "fivesix"}));
    EXPECT_TRUE(docx->body().child("w:p").next_sibling().next_sibling().child("w:r").child("w:br"));
    // Text typed on in the same formatting stays in one run.
    EXPECT_EQ(docx->body().child("w:p").next_sibling().select_nodes("w:r").size(), 1u);
}

// Fills the bookmarks from the end of the document to its start, so that each edit happens in
// front of the ones before it, then edits again through the ranges kept from the first pass.
TEST_F(WordServer, EditsBeforeTheLastOneLandWhereTheirPositionsSay) {
    const AutoObject word = ole::ConnectWord();
    word.get("Documents").call("add", {templatePath(1)});
    const AutoObject document = word.get("ActiveDocument");
    const auto at = [&](const char* name) {
        return document.call("goto", {-1, 0, Omitted{}, std::string(name)});
    };
    // Bookmarks from the last to the first, one of them in a table cell.
    const std::pair<const char*, const char*> edits[] = {
        {"nact_par", "9"}, {"regulator", "8"}, {"nagruzka", "5"}, {"objekt", "4"},
        {"nomer", "3"},    {"grup", "2"},      {"Familija", "1"}};
    // Kept in the order of the edits, which is the reverse of the document: ranges[0] is nact_par,
    // ranges[3] is objekt and ranges[6] is Familija.
    std::vector<AutoObject> ranges;
    for (const auto& [name, text] : edits) {
        ranges.push_back(at(name));
        ranges.back().call("insertafter", {std::string(text)});
    }
    // Ranges handed out earlier followed every edit before them.
    ranges[3].call("insertafter", {std::string("+")});
    ranges[0].call("insertafter", {std::string("!")});
    // Splits the first paragraph after "1". The range grows over the break, so the next insertion
    // opens the new paragraph and yields "Курсант: 1" followed by "new".
    ranges[6].call("InsertParagraphAfter");
    ranges[6].call("insertafter", {std::string("new")});

    const auto docx = saveActive(ws.machine(), "order.docx");
    ASSERT_TRUE(docx);
    test::expectValidPackage(*docx);
    EXPECT_EQ(test::paragraphTexts(*docx),
              (std::vector<std::string>{"Курсант: 1", "new", "2 группа", "Вариант 3N",
                                        "Нагрузка 5%", "8", "Подпись: 9!"}));
    EXPECT_EQ(test::tableCells(*docx), (std::vector<std::vector<std::string>>{{"Объект", "4+"}}));
}

// The stretch of paragraphs becomes a table; the ranges on and after it follow.
TEST_F(WordServer, RangesFollowATableMadeOfTheirText) {
    for (const char* separator : {",", "\t"}) {
        SCOPED_TRACE(separator == std::string(",") ? "commas" : "tabs");
        // Writes the text with "|" for the separator under test, so that one set of data serves
        // both commas and tabs.
        const auto line = [&](std::string text) {
            for (char& c : text) c = c == '|' ? *separator : c;
            return text;
        };
        test::writeDocx(programFolder() / "stretch.docx",
                        "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"start\"/><w:bookmarkEnd "
                        "w:id=\"0\"/><w:r><w:t>y</w:t></w:r></w:p>"
                        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"after\"/><w:bookmarkEnd "
                        "w:id=\"1\"/><w:r><w:t>tail</w:t></w:r></w:p>");
        const AutoObject word = ole::ConnectWord();
        word.get("Documents").call("add", {cp((programFolder() / "stretch.docx").string())});
        const AutoObject document = word.get("ActiveDocument");
        const AutoObject stretch = document.call("goto", {-1, 0, Omitted{}, std::string("start")});
        const AutoObject after = document.call("goto", {-1, 0, Omitted{}, std::string("after")});
        // The bookmark stands before "y", so the text becomes "q|r" and "x|y", two rows of two
        // cells. The range ends before "y", yet the conversion takes that last paragraph whole.
        stretch.call("insertafter", {line("q|r\r\nx|")});
        stretch.call("converttotable", {std::string(separator)});
        // This range was taken before the insertion and the conversion, both of which moved its
        // place. It must still write in front of "tail".
        after.call("insertafter", {std::string("!")});
        // The end of the converted range lies behind the table, at the start of the next
        // paragraph. "#" therefore goes in front of the "!" already there and gives "#!tail".
        stretch.call("collapse", {0});
        stretch.call("insertafter", {std::string("#")});

        const auto docx = saveActive(ws.machine(), "stretch.docx");
        ASSERT_TRUE(docx);
        test::expectValidPackage(*docx);
        EXPECT_EQ(test::tableCells(*docx),
                  (std::vector<std::vector<std::string>>{{"q", "r"}, {"x", "y"}}));
        EXPECT_EQ(test::paragraphTexts(*docx), std::vector<std::string>{"#!tail"});
    }
}

// Bookmarks follow the edits; a bookmark a table conversion moved into a cell is found
// in its cell.
TEST_F(WordServer, BookmarksAreFoundWhereTheEditsMovedThem) {
    test::writeDocx(programFolder() / "moved.docx",
                    "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"first\"/><w:bookmarkEnd "
                    "w:id=\"0\"/><w:r><w:t>a,</w:t></w:r><w:bookmarkStart w:id=\"1\" "
                    "w:name=\"inner\"/><w:bookmarkEnd w:id=\"1\"/><w:r><w:t>b</w:t></w:r></w:p>"
                    "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"after\"/><w:bookmarkEnd "
                    "w:id=\"2\"/><w:r><w:t>tail</w:t></w:r></w:p>");
    const AutoObject word = ole::ConnectWord();
    word.get("Documents").call("add", {cp((programFolder() / "moved.docx").string())});
    const AutoObject document = word.get("ActiveDocument");
    const auto at = [&](const char* name) {
        return document.call("goto", {-1, 0, Omitted{}, std::string(name)});
    };
    const AutoObject stretch = at("first");
    // Turns "a,b" into two paragraphs, "x,y" and "z,a,b". The bookmark inner stays before "b", and
    // the "+" inserted next makes the last piece "+b".
    stretch.call("insertafter", {std::string("x,y\r\nz,")});
    at("Inner").call("insertafter", {std::string("+")});
    stretch.call("converttotable", {std::string(",")});
    // The same bookmark now lies in the third cell of the second row. It is empty and stayed in
    // front of the "+", so the new text goes before that: "!+b".
    at("inner").call("insertafter", {std::string("!")});
    at("after").call("insertafter", {std::string("#")});

    const auto docx = saveActive(ws.machine(), "moved.docx");
    ASSERT_TRUE(docx);
    test::expectValidPackage(*docx);
    EXPECT_EQ(test::tableCells(*docx),
              (std::vector<std::vector<std::string>>{{"x", "y", ""}, {"z", "a", "!+b"}}));
    EXPECT_EQ(test::paragraphTexts(*docx), std::vector<std::string>{"#tail"});
}

// Checks that a document object and its ranges stay bound to their own document, through a save
// and through the opening of another one.
TEST_F(WordServer, ASavedOrSetAsideDocumentIsEditedFurther) {
    const AutoObject word = ole::ConnectWord();
    const AutoObject first = word.get("Documents").call("add");
    const AutoObject range = word.get("Selection").get("Range");
    range.call("insertafter", {std::string("one")});
    first.call("SaveAs", {std::string("c:\\one.docx")});
    // Comes after the first save, so one.docx must not contain it while two.docx must. A saved
    // file is a snapshot and not a view of the open document.
    range.call("insertafter", {std::string(" two")});
    // Opening another document sets the first aside; its ranges still work.
    word.get("Documents").call("add");
    word.get("Selection").get("Range").call("insertafter", {std::string("other")});
    // The selection and the active document now belong to the second document, but this range
    // still edits the first.
    range.call("InsertParagraphAfter");
    range.call("insertafter", {std::string("three")});
    first.call("SaveAs", {std::string("c:\\two.docx")});
    word.get("ActiveDocument").call("SaveAs", {std::string("c:\\other.docx")});

    const auto one = test::readDocx(ws.machine() / "drive_c/one.docx");
    const auto two = test::readDocx(ws.machine() / "drive_c/two.docx");
    const auto other = test::readDocx(ws.machine() / "drive_c/other.docx");
    ASSERT_TRUE(one && two && other);
    test::expectValidPackage(*two);
    EXPECT_EQ(test::paragraphTexts(*one), std::vector<std::string>{"one"});
    EXPECT_EQ(test::paragraphTexts(*two), (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(test::paragraphTexts(*other), std::vector<std::string>{"other"});
}

TEST_F(WordServer, ClosingLeavesTheSavedFileAndTheDocumentBeforeActive) {
    const AutoObject word = ole::ConnectWord();
    const AutoObject first = word.get("Documents").call("add");
    word.get("Selection").get("Range").call("insertafter", {std::string("first")});
    const AutoObject second = word.get("Documents").call("add", {templatePath(2)});
    second.call("SaveAs", {std::string("c:\\second.docx")});
    // The bytes are kept so that the comparison after closing shows that Close did not write the
    // file again.
    const std::string saved = test::readFile(ws.machine() / "drive_c/second.docx");

    // 0 closes without saving changes, and -1, tried further down, asks for saving. After this
    // call the object of the closed document refuses its methods.
    second.call("Close", {0});
    // Gone from the application: the first is active again, the file stays as saved.
    EXPECT_THROW(second.call("SaveAs", {std::string("c:\\again.docx")}), ole::OleError);
    // Saved through ActiveDocument and not through first, because the point is which document
    // became active after the close. Its text "first" tells the two apart.
    word.get("ActiveDocument").call("SaveAs", {std::string("c:\\first.docx")});
    const auto docx = test::readDocx(ws.machine() / "drive_c/first.docx");
    ASSERT_TRUE(docx);
    EXPECT_EQ(test::paragraphTexts(*docx), std::vector<std::string>{"first"});
    EXPECT_EQ(test::readFile(ws.machine() / "drive_c/second.docx"), saved);
    EXPECT_FALSE(fs::exists(ws.machine() / "drive_c/again.docx"));

    // Asked to save on closing, the server refuses and keeps the document; left out,
    // the argument means "without saving", and with none open there is no active one.
    EXPECT_THROW(first.call("Close", {-1}), ole::OleError);
    first.call("Close");
    EXPECT_THROW(word.get("ActiveDocument"), ole::OleError);
}

// Saves two picks under one name with different places, 7 and then 8. The text "8N" shows that the
// second won, and the count of one entry in the folder shows that saving left no further file
// there.
TEST_F(WordServer, PickingAgainReplacesTheFileAndLeavesNothingBeside) {
    const std::string file = cp("c:\\Орвенда5-2006\\251\\Иванов.doc");
    makeIndividualAssignment(templatePath(1), ivanov(), file);
    Pick again = ivanov();
    again.place = "8";
    makeIndividualAssignment(templatePath(1), again, file);

    const auto docx = test::readDocx(output("Иванов.doc"));
    ASSERT_TRUE(docx);
    EXPECT_EQ(test::bookmarkedText(*docx, "nomer"), "8N");
    EXPECT_EQ(std::distance(fs::directory_iterator(output("")), fs::directory_iterator()), 1);
}

TEST_F(WordServer, ChangedTemplateIsReadAgain) {
    const fs::path file = programFolder() / u8"_Задание/Орвенда 2006_2.DOc";
    makeCommonAssignment(templatePath(2), "c:\\first.doc");
    test::writeDocx(file, "<w:p><w:r><w:t>changed</w:t></w:r></w:p>");
    // Two writes in quick succession can carry the same time on file systems with coarse clocks.
    // Moving the time on by two seconds makes the change visible to a comparison of times.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    makeCommonAssignment(templatePath(2), "c:\\second.doc");

    const auto first = test::readDocx(ws.machine() / "drive_c/first.doc");
    const auto second = test::readDocx(ws.machine() / "drive_c/second.doc");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(test::paragraphTexts(*first)[1], "Общее задание на курсовую работу");
    EXPECT_EQ(test::paragraphTexts(*second), std::vector<std::string>{"changed"});
}

// Compares the whole text of each failure, because these texts are what the user gets to read.
// Texts that quote a path are built from the same path as the call, so they hold wherever the
// workspace lies.
TEST_F(WordServer, FailuresNameWhatFailed) {
    const fs::path gen = programFolder() / u8"_Задание";
    test::writeFile(gen / "text.DOc", "not a package");
    test::Entries noBody = test::docxEntries("<w:p/>", "");
    // Drops the last entry of the fixture, which the expected message shows to be
    // word/document.xml.
    noBody.pop_back();
    test::writeZip(gen / "nobody.DOc", noBody);
    test::Entries broken = test::docxEntries("<w:p>", "");
    test::writeZip(gen / "broken.DOc", broken);
    const std::string whole = test::readFile(programFolder() / u8"_Задание/Орвенда 2006_1.DOc");
    // A zip archive keeps its directory at the end, so the first half of the file still starts
    // like a package but can no longer be opened as one.
    test::writeFile(gen / "cut.DOc", whole.substr(0, whole.size() / 2));
    const std::string folder = gen.string();
    const auto host = [&](const char* name) { return cp(folder + "/" + name); };

    const AutoObject word = ole::ConnectWord();
    // Runs the call and compares the text of its OleError. With prefix set, the comparison covers
    // just the first text.size() bytes, for messages that end in a library's own wording. A call
    // that succeeds is reported as a failure too, and an exception of another type leaves the
    // lambda and fails the test.
    const auto expectFailure = [&](const std::function<void()>& call, const std::string& text,
                                   bool prefix = false) {
        try {
            call();
            ADD_FAILURE() << "no failure, expected: " << cp1251::toUtf8(text);
        } catch (const OleError& error) {
            const std::string what = error.what();
            EXPECT_EQ(prefix ? what.substr(0, text.size()) : what, text) << cp1251::toUtf8(what);
        }
    };

    // The two checks for a missing document must come before the first successful add further
    // down, since a document is open from then on.
    expectFailure([&] { word.get("Selection"); },
                  "This command is not available because no document is open.");
    expectFailure([&] { word.get("activedocument"); },
                  "This command is not available because no document is open.");
    expectFailure(
        [&] { word.get("Documents").call("add", {cp(folder + "/missing.DOc")}); },
        "Cannot open the template \"" + host("missing.DOc") + "\": the file does not exist.");
    expectFailure([&] { word.get("Documents").call("add", {host("text.DOc")}); },
                  "Cannot open the template \"" + host("text.DOc") +
                      "\": it is not a .docx package (Not a zip archive).");
    expectFailure(
        [&] { word.get("Documents").call("add", {host("cut.DOc")}); },
        "Cannot open the template \"" + host("cut.DOc") + "\": it is not a .docx package (", true);
    expectFailure([&] { word.get("Documents").call("add", {host("nobody.DOc")}); },
                  "Cannot open the template \"" + host("nobody.DOc") +
                      "\": it is not a .docx package (word/document.xml is missing).");
    expectFailure([&] { word.get("Documents").call("add", {host("broken.DOc")}); },
                  "Cannot open the template \"" + host("broken.DOc") +
                      "\": its text word/document.xml is damaged (",
                  true);

    word.get("Documents").call("add", {templatePath(1)});
    const AutoObject document = word.get("ActiveDocument");
    const AutoObject range = word.get("Selection").get("Range");
    const std::string unsupported = " not supported by automation object";
    // The template as the server found it on this system.
    const std::string origin = cp(runtime::hostPath(templatePath(1)).string());
    expectFailure([&] { word.get("Quit"); }, "Method 'Quit'" + unsupported);
    // Visible can be set but not read: the same name is accepted by put elsewhere in these tests.
    expectFailure([&] { word.get("Visible"); }, "Method 'Visible'" + unsupported);
    expectFailure([&] { word.put("Caption", std::string("x")); }, "Method 'Caption'" + unsupported);
    expectFailure([&] { word.get("Documents").call("Open", {std::string("x")}); },
                  "Method 'Open'" + unsupported);
    expectFailure([&] { word.get("Selection").get("Text"); }, "Method 'Text'" + unsupported);
    expectFailure([&] { word.get("Selection").get("Font").put("Name", std::string("Arial")); },
                  "Method 'Name'" + unsupported);
    expectFailure([&] { range.call("Delete"); }, "Method 'Delete'" + unsupported);
    expectFailure([&] { range.put("Text", std::string("x")); }, "Method 'Text'" + unsupported);
    expectFailure([&] { document.call("PrintOut"); }, "Method 'PrintOut'" + unsupported);
    expectFailure(
        [&] {
            // "nomer" exists in the template and "nomer2" does not, so a match on the beginning of
            // a name would wrongly succeed.
            document.call("goto", {-1, 0, Omitted{}, std::string("nomer2")});
        },
        "The bookmark \"nomer2\" does not exist in the document made from \"" + origin + "\".");
    expectFailure(
        [&] {
            document.call("goto", {1, 0, Omitted{}, std::string("nomer")});
        },
        "GoTo reaches bookmarks only (What = -1).");
    // Too few arguments, too many, a wrong type and a value out of range each have an error text
    // of their own. The size runs from 1 to 1638 points, so 0 is just below the lowest allowed
    // value.
    expectFailure([&] { range.call("insertafter"); }, "Parameter not found");
    expectFailure([&] { word.get("Documents", {1}); }, "Invalid number of parameters");
    expectFailure([&] { word.get("Selection").get("FONT").put("size", std::string("big")); },
                  "Type mismatch");
    expectFailure([&] { word.get("Selection").get("FONT").put("size", 0); },
                  "The measurement must be between 1 and 1638.");
    expectFailure([&] { document.call("saveas", {cp("c:\\нет\\x.doc")}); },
                  "Cannot save the document as \"" +
                      cp(runtime::hostPath(cp("c:\\нет\\x.doc")).string()) +
                      "\": the folder does not exist.");
    // The refused save must not have created the missing folder on its way to the error.
    EXPECT_FALSE(fs::exists(ws.machine() / u8"drive_c/нет"));
}

TEST_F(WordServer, SavesAreNewFilesThatReplaceOldOnesWhole) {
    // The umask belongs to the whole process, so it is put back by the destructor, which also runs
    // when an ASSERT leaves the test early.
    struct Umask {
        mode_t previous = ::umask(027);
        ~Umask() { ::umask(previous); }
    } umask;
    const AutoObject word = ole::ConnectWord();
    const AutoObject document = word.get("Documents").call("add", {templatePath(2)});
    const fs::path file = ws.machine() / "drive_c/saved.doc";
    // The first round creates the file and the second replaces it, and both must end with the same
    // rights.
    for (int round = 0; round < 2; ++round) {
        document.call("SaveAs", {std::string("c:\\saved.doc")});
        // The rights the umask leaves (POSIX; Windows files have none of their own).
        if (!test::kWindows) {
            // A new file asks for 0666, and the umask 027 removes writing for the group and
            // everything for others. That leaves 0640: the owner reads and writes, the group
            // reads.
            EXPECT_EQ(fs::status(file).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
    }
    const auto docx = test::readDocx(file);
    ASSERT_TRUE(docx);
    test::expectValidPackage(*docx);

    fs::create_directories(ws.machine() / "drive_c/folder.doc");
    try {
        document.call("SaveAs", {std::string("c:\\folder.doc")});
        ADD_FAILURE() << "saved over a folder";
    } catch (const OleError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot save the document as \"" +
                                                 cp(runtime::hostPath("c:\\folder.doc").string()) +
                                                 "\": a folder of that name is in the way.");
    }
    EXPECT_TRUE(fs::is_directory(ws.machine() / "drive_c/folder.doc"));
    for (const auto& entry : fs::directory_iterator(ws.machine() / "drive_c")) {
        // A name starting with a dot would be a working file of the save. Neither the two good
        // saves nor the refused one may leave such a file in the folder.
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left beside: " << entry;
    }
}

TEST_F(WordServer, ASaveFailingHalfWayLeavesTheEarlierFile) {
    const AutoObject word = ole::ConnectWord();
    const AutoObject document = word.get("Documents").call("add");
    const AutoObject range = word.get("Selection").get("Range");
    range.call("insertafter", {std::string("one")});
    document.call("SaveAs", {std::string("c:\\saved.doc")});
    // The file as the server names it (the mapping joins with "/" on both systems).
    const fs::path file = runtime::hostPath("c:\\saved.doc");
    const std::string before = test::readFile(file);
    // Makes the second save differ from the first. Without a change, a file that had been
    // overwritten would equal the earlier one and the comparison below would prove nothing.
    range.call("insertafter", {std::string(" two")});
    {
        // The block confines the replaced file functions to the failing save. The comparison after
        // it reads the file with the usual ones again.
        test::FailingWrites api(1, true);
        FileApi::Override guard(api);
        try {
            document.call("SaveAs", {std::string("c:\\saved.doc")});
            ADD_FAILURE() << "the failed write went unnoticed";
        } catch (const OleError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot save the document as \"" + file.string() +
                                                     "\": No space left on device.");
        }
    }
    EXPECT_EQ(test::readFile(file), before);
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left beside: " << entry;
}

TEST_F(WordServer, ATemplateThatCannotBeReadIsNamed) {
    const AutoObject word = ole::ConnectWord();
    const std::string origin = cp(runtime::hostPath(templatePath(1)).string());
    // Reads fail for the template's file name. The expected reason is taken from generic_category
    // for EIO instead of being spelled out, so it follows the wording of the system's library.
    test::FailingReads api(runtime::hostPath(templatePath(1)).filename());
    FileApi::Override guard(api);
    try {
        word.get("Documents").call("add", {templatePath(1)});
        ADD_FAILURE() << "the failed read went unnoticed";
    } catch (const OleError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open the template \"" + origin +
                                                 "\": it cannot be read (" +
                                                 std::generic_category().message(EIO) + ").");
    }
}

// Each refusal says what it is: a folder that may not be written (the folder itself, or
// the nearest one there when folders are missing), a read-only file, a full disk.
TEST_F(WordServer, AFolderWithoutWriteRightsRefusesTheSave) {
    const fs::path locked = ws.machine() / "drive_c/locked";
    fs::create_directories(locked);
    // The order matters: the file has to be written before it and its folder are made read-only,
    // and drive_c is opened to everyone so that the refusal for full.doc can come from the
    // simulated full disk and not from missing rights.
    test::writeFile(locked / "old.doc", "old");
    test::makeReadOnly(locked / "old.doc");  // as well as root's (the case runs as a user)
    test::makeReadOnly(locked);
    fs::permissions(ws.machine() / "drive_c", fs::perms::all);
    // Checks the precondition itself: where the folder accepts new files in spite of its rights,
    // the cases below would have no meaning, so the test stops here.
    ASSERT_TRUE(test::refusesNewFiles(locked));
    const std::string tmpl = templatePath(1);
    // Each file as the server finds it on this system; the folder refusing is `up` folders
    // above it (0: the refusal is not the folder's).
    const struct {
        const char* file;
        bool diskFull;
        int up;
        std::string why;
    } cases[] = {
        {"locked\\new.doc", false, 1, ""},
        {"locked\\251\\new.doc", false, 2, ""},
        {"locked\\old.doc", false, 0, "the file is read-only"},
        {"full.doc", true, 0, "No space left on device"},
    };
    const auto shown = [](const fs::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    };
    const fs::path answers = ws.root() / "answers.txt";
    // The texts of the refusals are gathered into a file and compared after the run, so the lambda
    // holds no expectations of its own. A save that goes through adds the line "saved", which
    // would then show up as a difference.
    const int code = test::runUnprivileged([&] {
        ole::installPlatformAutomation();
        const AutoObject word = ole::ConnectWord();
        word.get("Documents").call("add", {tmpl});
        std::string texts;
        for (const auto& c : cases) {
            test::FailingWrites full(1);
            // The simulated full disk is switched on for one case at a time. The override is
            // declared after the object it points to, so it is destroyed first, at the end of each
            // turn.
            std::optional<FileApi::Override> filling;
            if (c.diskFull)
                filling.emplace(full);
            try {
                word.get("activeDocument").call("saveas", {std::string("c:\\") + c.file});
                texts += "saved\n";
            } catch (const OleError& error) {
                texts += std::string(error.what()) + "\n";
            }
        }
        test::writeFile(answers, texts);
        return 0;
    });
    ASSERT_EQ(code, 0);
    std::string expected;
    for (const auto& c : cases) {
        const fs::path file = runtime::hostPath(std::string("c:\\") + c.file);
        fs::path folder = file;
        // Climbs from the file to the folder named in the message. For locked\251\new.doc with up
        // = 2 it goes to locked\251 and then to locked, the nearest folder that exists. With up =
        // 0 the folder is not used and the reason comes from the table.
        for (int k = 0; k < c.up; ++k) folder = folder.parent_path();
        const std::string why =
            c.up > 0 ? "the folder \"" + shown(folder) + "\" may not be written" : c.why;
        expected += "Cannot save the document as \"" + shown(file) + "\": " + why + ".\n";
    }
    EXPECT_EQ(test::readFile(answers), expected);
    EXPECT_EQ(test::readFile(locked / "old.doc"), "old");
    // One entry means that old.doc is still alone: neither new.doc nor the missing folder 251 nor
    // a working file was created.
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(ws.machine() / "drive_c/full.doc"));
    // Entries of a folder without write rights cannot be removed on POSIX, so the rights are given
    // back before the workspace goes away.
    test::makeWritable(locked);
}

// The complete lines of a file (a line still being written is left out).
std::vector<std::string> readLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!in.eof())
            lines.push_back(line);
    }
    return lines;
}

// The viewer runs detached: wait a while for what it records.
std::vector<std::string> waitForLines(const fs::path& file, std::size_t count) {
    std::vector<std::string> lines;
    for (int tries = 0; tries < 400 && lines.size() < count; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        lines = readLines(file);
    }
    return lines;
}

// The log holds the calls in the order they were made, with member names spelled as the caller
// wrote them and texts in UTF-8. The expected 30 lines are 5 for opening the template and setting
// the size, 3 for each of the 7 bookmarks, and 4 for the end.
TEST_F(WordServer, CallLogHasOneJsonLinePerCall) {
    const fs::path log = ws.root() / "word.log";
    const ScopedEnv logging("ORVENDA_WORD_LOG", log.string().c_str());
    Pick pick = ivanov();
    // Quotes and a backslash inside a text must be escaped in the JSON line, as the entry for
    // regulator below shows.
    pick.regulator = cp("ПИД \"А\\Б\"");
    makeIndividualAssignment(templatePath(1), pick, cp("c:\\Орвенда5-2006\\251\\Иванов.doc"));
    // An unsupported call fails but is logged all the same, with the omitted argument as null.
    EXPECT_THROW(ole::ConnectWord().call("Quit", {true, Omitted{}}), OleError);

    // The folder as a JSON string: Windows paths hold backslashes.
    std::string folder = programFolder().string();
    // Doubles each backslash: "a\b" becomes "a\\b". The search goes on two places further, behind
    // both the inserted and the original one; a step of one would find the same backslash again
    // and never end.
    for (std::size_t i = folder.find('\\'); i != std::string::npos; i = folder.find('\\', i + 2))
        folder.insert(i, 1, '\\');
    std::vector<std::string> expected = {
        R"({"on":"application","kind":"get","member":"Documents","args":[]})",
        R"({"on":"documents","kind":"call","member":"add","args":[")" + folder +
            R"(/\\_Задание\\Орвенда 2006_1.DOc"]})",
        R"({"on":"application","kind":"get","member":"Selection","args":[]})",
        R"({"on":"selection","kind":"get","member":"FONT","args":[]})",
        R"({"on":"font","kind":"put","member":"size","args":[12]})"};
    const std::pair<const char*, std::string> fills[] = {{"Familija", "Иванов"},
                                                         {"grup", "251"},
                                                         {"nomer", "7"},
                                                         {"objekt", "Печь"},
                                                         {"nagruzka", "100"},
                                                         {"regulator", R"(ПИД \"А\\Б\")"},
                                                         {"nact_par", std::string(26, '_')}};
    for (const auto& [name, text] : fills) {
        expected.push_back(
            R"({"on":"application","kind":"get","member":"activedocument","args":[]})");
        expected.push_back(R"({"on":"document","kind":"call","member":"goto","args":[-1,0,null,")" +
                           std::string(name) + R"("]})");
        expected.push_back(R"({"on":"range","kind":"call","member":"insertafter","args":[")" +
                           text + R"("]})");
    }
    expected.push_back(R"({"on":"application","kind":"put","member":"Visible","args":[true]})");
    expected.push_back(R"({"on":"application","kind":"get","member":"activeDocument","args":[]})");
    expected.push_back(
        R"({"on":"document","kind":"call","member":"saveas","args":["c:\\Орвенда5-2006\\251\\Иванов.doc"]})");
    expected.push_back(R"({"on":"application","kind":"call","member":"Quit","args":[true,null]})");

    EXPECT_EQ(readLines(log), expected);
}

// The blank document's parts, embedded from their XML sources: well-formed, written
// compact after the declaration, in the order of the archive.
TEST(BlankDocument, PartsAreCompactXmlInArchiveOrder) {
    // The constant ends with the "<" of the root element, so the check for this beginning also
    // proves that nothing stands between the declaration and the root.
    constexpr std::string_view kDeclaration =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<";
    std::vector<std::string_view> names;
    for (const BlankPart& part : blankParts()) {
        names.push_back(part.name);
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_buffer(part.text.data(), part.text.size())) << part.name;
        EXPECT_TRUE(part.text.starts_with(kDeclaration)) << part.name;
        // The search starts behind the declaration, whose own line break is wanted. From there on
        // the part must be a single line.
        EXPECT_EQ(part.text.find_first_of("\r\n", kDeclaration.size()), std::string_view::npos)
            << part.name;
        EXPECT_EQ(part.text.find("> <"), std::string_view::npos) << part.name;
    }
    // The order is compared as well as the names. The list of content types stands first.
    EXPECT_EQ(names, (std::vector<std::string_view>{
                         "[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                         "word/document.xml", "word/styles.xml", "word/settings.xml"}));
}

TEST(CallLog, EscapesControlCharacters) {
    const ole::Arg args[] = {std::string("a\nb\x01"), -7, false};
    EXPECT_EQ(callLine("range", CallKind::Call, "insertafter", args),
              "{\"on\":\"range\",\"kind\":\"call\",\"member\":\"insertafter\","
              "\"args\":[\"a\\nb\\u0001\",-7,false]}\n");
}

// What a recording viewer was handed, one entry per document: its arguments.
std::vector<std::vector<std::string>> viewerCalls(const fs::path& record, std::size_t count) {
    std::vector<std::vector<std::string>> calls;
    for (const std::string& line : waitForLines(record, count)) {
        std::vector<std::string> args;
        std::size_t begin = 0;
        for (std::size_t tab; (tab = line.find('\t', begin)) != std::string::npos; begin = tab + 1)
            args.push_back(line.substr(begin, tab - begin));
        args.push_back(line.substr(begin));
        calls.push_back(args);
    }
    // Viewers run side by side: either may record first.
    std::sort(calls.begin(), calls.end());
    return calls;
}

// Goes through char8_t so that the bytes are taken as UTF-8 on Windows too, where a path made from
// a plain char string would be read in the system's code page. utf8Text is the way back.
fs::path utf8File(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}
std::string utf8Text(const fs::path& file) {
    const std::u8string text = file.u8string();
    return std::string(text.begin(), text.end());
}

TEST_F(WordServer, DocumentsShowOnceWhenTheOperationEnds) {
    const fs::path record = ws.root() / "shown.txt";
    // The command is a program followed by its first argument, the file to record into. The server
    // adds the document after these, and the recorded line holds just what was added.
    const std::string recorder = ORVENDA_VIEWER_RECORDER " " + record.string();
    const ScopedEnv viewer("ORVENDA_VIEWER", recorder.c_str());

    // A pick: made visible, then saved; and a common document that is not saved.
    makeIndividualAssignment(templatePath(1), ivanov(), cp("c:\\Орвенда5-2006\\251\\Иванов.doc"));
    const AutoObject word = ole::ConnectWord();
    word.get("Documents").call("add", {templatePath(2)});
    word.put("Visible", true);
    // Nothing is started before the operation ends.
    EXPECT_TRUE(runtime::operationEndPending());
    EXPECT_FALSE(fs::exists(record));
    runtime::endOperation();

    const auto calls = viewerCalls(record, 2);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].size(), 1u);
    ASSERT_EQ(calls[1].size(), 1u);
    std::vector<fs::path> shown{utf8File(calls[0][0]), utf8File(calls[1][0])};
    // The calls come back sorted by path, and the workspace's path decides nothing about which of
    // the two is first, so they are put in the order saved, then unsaved.
    if (shown[0] != output("Иванов.doc"))
        std::swap(shown[0], shown[1]);
    // The saved file itself; the unsaved one as a copy beside the documents, named after it.
    EXPECT_EQ(shown[0], output("Иванов.doc"));
    EXPECT_EQ(shown[1].parent_path(), runtime::hostPath(runtime::outputRoot()));
    EXPECT_TRUE(utf8Text(shown[1].filename()).starts_with("Документ"));
    const auto copy = test::paragraphs(shown[1]);
    EXPECT_NE(std::find(copy.begin(), copy.end(), "Общее задание на курсовую работу"), copy.end());

    // Each document is shown once, and copies never replace a file.
    word.put("Visible", true);
    runtime::endOperation();
    word.get("Documents").call("add", {templatePath(2)});
    // Returns a name that is free at the time of the call: "Документ99.docx" at first and, once
    // that file exists, "Документ99 (2).docx". The call itself does not create the file, which is
    // why the test writes it in between.
    const fs::path taken = freeCopyName(shown[1].parent_path(), "Документ99");
    EXPECT_EQ(utf8Text(taken.filename()), "Документ99.docx");
    test::writeFile(taken, "mine");
    EXPECT_EQ(utf8Text(freeCopyName(shown[1].parent_path(), "Документ99").filename()),
              "Документ99 (2).docx");
    word.put("Visible", true);
    runtime::endOperation();
    EXPECT_EQ(viewerCalls(record, 3).size(), 3u);
    // Waiting for three lines cannot show a surplus fourth, since a viewer that was started by
    // mistake may record late. The pause gives it time to appear before the count is repeated.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(readLines(record).size(), 3u);
    EXPECT_EQ(test::readFile(taken), "mine");
}

TEST_F(WordServer, LibreOfficeOpensUnsavedDocumentsAsNew) {
    // The recording viewer under LibreOffice's name.
    const fs::path office = ws.root() / (test::kWindows ? "soffice.exe" : "soffice");
    // The viewer is recognised by the name of its program, so a copy of the recorder called
    // soffice receives the arguments meant for LibreOffice.
    fs::copy_file(ORVENDA_VIEWER_RECORDER, office);
    const fs::path record = ws.root() / "shown.txt";
    const std::string command = office.string() + " " + record.string();
    const ScopedEnv viewer("ORVENDA_VIEWER", command.c_str());

    printTable({"1,a,b,c", "2,d,e,f"});
    makeCommonAssignment(templatePath(2), cp("c:\\Орвенда5-2006\\251\\Общее Задание.doc"));
    runtime::endOperation();

    const auto calls = viewerCalls(record, 2);
    ASSERT_EQ(calls.size(), 2u);
    // "-n" sorts first: the print-out, as a new document from a private copy.
    ASSERT_EQ(calls[0].size(), 2u);
    EXPECT_EQ(calls[0][0], "-n");
    // The saved assignment is opened as the file itself and without "-n". The print-out was never
    // saved, so its copy is kept out of the documents' folder.
    EXPECT_NE(utf8File(calls[0][1]).parent_path(), runtime::hostPath(runtime::outputRoot()));
    const auto printOut = test::tables(utf8File(calls[0][1]));
    ASSERT_EQ(printOut.size(), 1u);
    EXPECT_EQ(printOut[0].size(), 2u);
    ASSERT_EQ(calls[1].size(), 1u);
    EXPECT_EQ(utf8File(calls[1][0]), output("Общее Задание.doc"));
}

TEST_F(WordServer, WithNothingToShowTheUserIsToldOnceAfterTheSave) {
    const ScopedEnv viewer("ORVENDA_VIEWER", "/nonexistent/viewer");
    runtime::BoxRecorder boxes;
    makeIndividualAssignment(templatePath(1), ivanov(), cp("c:\\Орвенда5-2006\\251\\Иванов.doc"));
    printTable({"1,a,b,c"});
    // Two documents wait to be shown at this point, one saved and one not. The message must wait
    // for the end of the operation and then come once for both, naming the saved file.
    EXPECT_TRUE(boxes.boxes().empty());
    runtime::endOperation();

    ASSERT_EQ(boxes.boxes().size(), 1u);
    const runtime::ShownBox box = boxes.boxes()[0];
    EXPECT_EQ(box.icon, runtime::BoxIcon::Information);
    EXPECT_EQ(box.text, cp1251::fromUtf8(
                            "The document is saved as\n" +
                            utf8Text(runtime::hostPath(cp("c:\\Орвенда5-2006\\251\\Иванов.doc"))) +
                            "\nbut nothing on this computer can show it. To see "
                            "and edit the documents, ") +
                            viewerToInstall() + ".");
    EXPECT_TRUE(test::readDocx(output("Иванов.doc")));
    // The print-out is kept beside the documents, since nothing shows it.
    std::size_t copies = 0;
    // Counts regular files, because the folder 251 lies in the same place. The saved document is
    // inside that folder, so the single file counted here is the copy of the print-out.
    for (const auto& entry : fs::directory_iterator(runtime::hostPath(runtime::outputRoot())))
        copies += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(copies, 1u);

    // Once per run.
    printTable({"2,d,e,f"});
    runtime::endOperation();
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// The box a user of the Russian locale reads: his language, the file as saved, what to
// install.
TEST_F(WordServer, WithNothingToShowTheUserIsToldInHisLanguage) {
    // Set before the operation starts, so that the texts are made while the user's language is
    // Russian. The object holds the setting for the length of the test.
    const test::UserLanguage language("ru_RU.UTF-8");
    const ScopedEnv viewer("ORVENDA_VIEWER", "/nonexistent/viewer");
    runtime::BoxRecorder boxes;
    makeIndividualAssignment(templatePath(1), ivanov(), cp("c:\\Орвенда5-2006\\251\\Иванов.doc"));
    runtime::endOperation();

    ASSERT_EQ(boxes.boxes().size(), 1u);
    const std::string text = cp1251::toUtf8(boxes.boxes()[0].text);
    const std::string saved =
        "Документ сохранён как\n" +
        utf8Text(runtime::hostPath(cp("c:\\Орвенда5-2006\\251\\Иванов.doc"))) + "\n";
    EXPECT_TRUE(text.starts_with(saved)) << text;
    EXPECT_NE(text.find("LibreOffice"), std::string::npos) << text;
    // The parts of the English message must be gone altogether: a translation of the first
    // sentence alone would still contain one of these two phrases.
    EXPECT_EQ(text.find("nothing on this computer"), std::string::npos) << text;
    EXPECT_EQ(text.find("install"), std::string::npos) << text;
}

TEST(Viewer, CommandFollowsTheEnvironment) {
    // Unset, Windows shows a document in the file's own program (one empty word).
    struct Case {
        // A null pointer leaves the variable unset, which differs from an empty string: unset
        // means the system's usual viewer, while an empty value turns viewing off and gives an
        // empty command on both systems. A command that is given is split at its blanks and needs
        // no display.
        const char* viewer;
        const char* display;
        std::vector<std::string> posix;
        std::vector<std::string> windows;
    } cases[] = {
        {nullptr, ":0", {"xdg-open"}, {""}},
        {nullptr, nullptr, {}, {""}},
        {"", ":0", {}, {}},
        {"okular --unique", nullptr, {"okular", "--unique"}, {"okular", "--unique"}},
    };
    // Cleared for all cases so that DISPLAY alone decides. In a Wayland session the case without a
    // display would otherwise depend on the computer the test runs on.
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    for (const Case& c : cases) {
        const ScopedEnv viewer("ORVENDA_VIEWER", c.viewer);
        const ScopedEnv display("DISPLAY", c.display);
        EXPECT_EQ(viewerCommand(), test::kWindows ? c.windows : c.posix)
            << (c.viewer ? c.viewer : "(unset)");
    }
}

}  // namespace
}  // namespace orv::word
