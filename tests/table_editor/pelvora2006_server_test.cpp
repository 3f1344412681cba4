// The table editor with the built-in document server: the print-out's calls, a missing
// word processor, and the program started without a table file.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

#include "pelvora2006_fixture.h"
#include "platform/automation/platform_automation.h"
#include "table_editor/PRINT_BIG.h"
#include "tests/support/boxes.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace orv::Pelvora2006main::test {
namespace {

// The log is split at newlines and each piece is parsed as a JSON object of its own. A piece that
// does not parse, such as the empty one after a final newline, gives an empty object whose
// "member" reads as an empty string, so it is skipped.
std::vector<QJsonArray> insertedLines(const std::string& log) {
    std::vector<QJsonArray> lines;
    for (const QByteArray& line : QByteArray::fromStdString(log).split('\n')) {
        const QJsonObject call = QJsonDocument::fromJson(line).object();
        if (call.value("member").toString() == "insertafter")
            lines.push_back(call.value("args").toArray());
    }
    return lines;
}

TEST_F(EditorTest, PrintShowsTheStoredTableNotTheEditedGrid) {
    const std::string log = (ws.root() / "word.log").string();
    orv::test::setEnv("ORVENDA_WORD_LOG", log);
    ole::installPlatformAutomation();
    form->Show();
    // Neither edit is followed by Action1, so both stay in the grid: this one typed through the
    // cell's editor, the next one set directly.
    typeInto(1, 1, "edited");
    StringGrid()->SetCells(3, 2, "also edited");
    choose(openContextMenu(StringGrid(), {40, 40}), form->N7);
    orv::test::setEnv("ORVENDA_WORD_LOG", "");
    PRINT_BIG::ReleaseWord();

    const std::vector<QJsonArray> lines = insertedLines(readFile(log));
    // Seven heading lines and thirty variants make 37, so variant k stands at index 6 + k: variant
    // 1 at 7, variant 30 at 36.
    ASSERT_EQ(lines.size(), 37u);
    const auto utf8 = [](const std::string& text) {
        return QString::fromStdString(cp1251::toUtf8(text));
    };
    EXPECT_EQ(lines[7], QJsonArray({utf8("1," + kSample[0].objekt + "," + kSample[0].regulator +
                                         "," + kSample[0].velichiny)}));
    EXPECT_EQ(lines[8], QJsonArray({utf8("2," + kSample[1].objekt + "," + kSample[1].regulator +
                                         "," + kSample[1].velichiny)}));
    // An empty variant still gets its line, the number followed by the three separators.
    EXPECT_EQ(lines[36], QJsonArray({"30,,,"}));
    EXPECT_EQ(StringGrid()->Cells(1, 1), "edited");
}

TEST_F(EditorTest, WordErrorIsShownAndTheWindowStays) {
    orv::test::setEnv("ORVENDA_WORD", "absent");
    ole::installPlatformAutomation();
    form->Show();
    StringGrid()->SetCells(1, 1, "unstored");
    ui::PopupMenu* menu = openContextMenu(StringGrid(), {40, 40});
    runtime::BoxRecorder boxes;
    choose(menu, form->N7);
    // The variable is removed before automation is installed again, so that later cases in this
    // process do not inherit the absent word processor.
    orv::test::unsetEnv("ORVENDA_WORD");
    ole::installPlatformAutomation();
    EXPECT_EQ(boxes.boxes(), (std::vector<runtime::ShownBox>{
                                 {app->Title(), "Invalid class string.", runtime::BoxIcon::Stop}}));
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(app->Terminated());
    EXPECT_EQ(StringGrid()->Cells(1, 1), "unstored");
    // This check has to come last: savedFile destroys the application, after which form may no
    // longer be used.
    EXPECT_TRUE(orv::test::SameBytes(savedFile(), tableFile(kSample)));
}

// The program itself, started without a table file: the start fails before any
// window, and the table file is created empty.
TEST(Pelvora2006Program, StartWithoutTableFileReportsAndCreatesAnEmptyTable) {
    orv::test::TempWorkspace ws;
    EXPECT_EQ(orv::test::runProgram(PELVORA2006_PROGRAM, ws.root() / "boxes.txt"), 217);
    EXPECT_TRUE(runtime::ReportsRuntimeError217(readFile(ws.root() / "boxes.txt")));
    // Thirty records of 303 zero bytes make 9090; with each length byte 0, all texts are empty.
    EXPECT_TRUE(orv::test::SameBytes(readFile("zadan3.txt"), std::string(kFileSize, '\0')));
}

}  // namespace
}  // namespace orv::Pelvora2006main::test
