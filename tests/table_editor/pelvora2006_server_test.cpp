// The table editor with the built-in document server: the print-out's calls, a missing
// word processor, and the program started without a table file.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/wait.h>
#include <cstdlib>

#include "pelvora2006_fixture.h"
#include "platform/automation/platform_automation.h"
#include "table_editor/PRINT_BIG.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace orv::Pelvora2006main::test {
namespace {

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
    typeInto(1, 1, "edited");
    StringGrid()->SetCells(3, 2, "also edited");
    choose(openContextMenu(StringGrid()->viewport(), QPoint(40, 40)), form->N7);
    orv::test::setEnv("ORVENDA_WORD_LOG", "");
    PRINT_BIG::ReleaseWord();

    const std::vector<QJsonArray> lines = insertedLines(readFile(log));
    ASSERT_EQ(lines.size(), 37u);
    const auto utf8 = [](const std::string& text) {
        return QString::fromStdString(cp1251::toUtf8(text));
    };
    EXPECT_EQ(lines[7], QJsonArray({utf8("1," + kSample[0].objekt + "," + kSample[0].regulator +
                                         "," + kSample[0].velichiny)}));
    EXPECT_EQ(lines[8], QJsonArray({utf8("2," + kSample[1].objekt + "," + kSample[1].regulator +
                                         "," + kSample[1].velichiny)}));
    EXPECT_EQ(lines[36], QJsonArray({"30,,,"}));
    EXPECT_EQ(StringGrid()->Cells(1, 1), "edited");
}

TEST_F(EditorTest, WordErrorIsShownAndTheWindowStays) {
    orv::test::setEnv("ORVENDA_WORD", "absent");
    ole::installPlatformAutomation();
    form->Show();
    StringGrid()->SetCells(1, 1, "unstored");
    QMenu* menu = openContextMenu(StringGrid()->viewport(), QPoint(40, 40));
    testing::internal::CaptureStderr();
    choose(menu, form->N7);
    const std::string boxes = testing::internal::GetCapturedStderr();
    orv::test::unsetEnv("ORVENDA_WORD");
    ole::installPlatformAutomation();
    EXPECT_EQ(boxes, app->Title() + ": Invalid class string.\n");
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(app->Terminated());
    EXPECT_EQ(StringGrid()->Cells(1, 1), "unstored");
    EXPECT_TRUE(orv::test::SameBytes(savedFile(), tableFile(kSample)));
}

// The program itself, started without a table file: the start fails before any
// window, and the table file is created empty.
TEST(Pelvora2006Program, StartWithoutTableFileReportsAndCreatesAnEmptyTable) {
    orv::test::TempWorkspace ws;
    const std::string command = std::string("\"") + PELVORA2006_PROGRAM + "\" 2> boxes.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 217);
    std::vector<std::string> boxes;
    const std::string err = readFile("boxes.txt");
    for (std::size_t at = 0, end; (end = err.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = err.substr(at, end - at);
        if (line.find(": ") != std::string::npos && line.rfind("QStandardPaths", 0) != 0)
            boxes.push_back(line);
    }
    ASSERT_EQ(boxes.size(), 1u) << err;
    EXPECT_EQ(boxes[0].rfind("Error: Runtime error 217 at ", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[0].size(), std::string("Error: Runtime error 217 at 0040A1B2").size());
    EXPECT_TRUE(orv::test::SameBytes(readFile("zadan3.txt"), std::string(kFileSize, '\0')));
}

}  // namespace
}  // namespace orv::Pelvora2006main::test
