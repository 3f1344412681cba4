// The printable assignment list against a recording word processor: the exact member
// calls, the heading lines byte for byte, the variant lines, and where a failure
// stops them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "table_editor/PRINT_BIG.h"
#include "table_editor/tapes.h"
#include "tests/support/fake_word.h"
#include "tests/support/test_support.h"
#include "tests/support/variant_table.h"

namespace orv {
namespace {

using test::Call;
using test::Get;
using test::Put;
using test::WordCall;

// Variant numbers run from 1 to 30, so the cast to the table's one-byte index loses nothing.
void setVariant(int k, std::string_view objekt, std::string_view regulator,
                std::string_view velichiny) {
    tapes::SetVariant(static_cast<std::uint8_t>(k), test::variantOf(objekt, regulator, velichiny));
}

// Starts each case with thirty numbered variants and a fake that records the calls. The printing
// code keeps its word processor between runs, so TearDown releases it while the fake still exists;
// members are destroyed after TearDown.
class PrintBig : public ::testing::Test {
protected:
    void SetUp() override { test::setVariants(test::numberedVariants()); }
    void TearDown() override { PRINT_BIG::ReleaseWord(); }

    test::TempWorkspace workspace;
    test::FakeWord word;
};

// Builds the expected calls for a print-out of the given lines: five to open a document and get
// its range, two for each line, two to finish. For the full 37 lines that is 5 + 74 + 2 = 81.
std::vector<WordCall> printCalls(const std::vector<std::string>& lines) {
    std::vector<WordCall> calls = {Get("application", "Documents"), Call("documents", "add"),
                                   Get("application", "selection"), Get("selection", "range"),
                                   Call("range", "collapse", {0})};
    for (const auto& line : lines) {
        calls.push_back(Call("range", "insertafter", {line}));
        calls.push_back(Call("range", "insertParagraphafter"));
    }
    // The conversion splits the text at commas, so it has to follow the last line; the application
    // becomes visible after that, with the table complete.
    calls.push_back(Call("range", "converttotable", {","}));
    calls.push_back(Put("application", "Visible", true));
    return calls;
}

// Each line has three commas and so becomes four cells, as many as a variant's number and its
// three texts.
const std::vector<std::string> kHeading = {
    "  ,  , ЗАДАЧИ ,   ",
    " ,на КУРСОВУЮ РАБОТУ  , по курсу ,АСУ СМУ ",
    " ,на тему ВЫБОР ОПН, регулятора ,САР   ",
    "  ,  ,  ,   ",
    ",нагрузки(по группам),50 80 70 , 90 100 40 (%) ",
    "  ,  ,  ,   ",
    "№,объект регулирования ,тип регулятора,регулируемые величины ",
};

TEST_F(PrintBig, HandsTheWholeTableToTheWordProcessor) {
    // The three special variants cover empty texts, a comma inside a text, and all fields at their
    // full 100 characters.
    setVariant(2, "", "", "");
    setVariant(3, "котёл, барабанный", "ПИ", "давление пара");
    setVariant(30, std::string(100, 'o'), std::string(100, 'r'), std::string(100, 'v'));
    PRINT_BIG::PrintTable();

    std::vector<std::string> lines = kHeading;
    lines.push_back("1,объект 1,регулятор 1,величины 1");
    lines.push_back("2,,,");
    lines.push_back("3,котёл, барабанный,ПИ,давление пара");
    for (int k = 4; k <= 29; ++k) {
        const std::string n = std::to_string(k);
        lines.push_back(n + ",объект " + n + ",регулятор " + n + ",величины " + n);
    }
    // This line has 3 + 100 + 1 + 100 + 1 + 100 = 305 characters, more than a one-byte length
    // could count, and must arrive uncut.
    lines.push_back("30," + std::string(100, 'o') + "," + std::string(100, 'r') + "," +
                    std::string(100, 'v'));
    EXPECT_EQ(word.calls, printCalls(lines));
    EXPECT_EQ(word.filesSaved, 0);
}

TEST_F(PrintBig, HeadingLinesByteForByte) {
    // Written as CP1251 bytes, for example B9 for №, so the check depends neither on the encoding
    // of this source nor on the conversion from UTF-8.
    const std::vector<std::string> expected = {
        "  ,  , \xC7\xC0\xC4\xC0\xD7\xC8 ,   ",
        " ,\xED\xE0 \xCA\xD3\xD0\xD1\xCE\xC2\xD3\xDE \xD0\xC0\xC1\xCE\xD2\xD3  , \xEF\xEE "
        "\xEA\xF3\xF0\xF1\xF3 ,\xC0\xD1\xD3 \xD1\xCC\xD3 ",
        " ,\xED\xE0 \xF2\xE5\xEC\xF3 \xC2\xDB\xC1\xCE\xD0 \xCE\xCF\xCD, "
        "\xF0\xE5\xE3\xF3\xEB\xFF\xF2\xEE\xF0\xE0 ,\xD1\xC0\xD0   ",
        "  ,  ,  ,   ",
        ",\xED\xE0\xE3\xF0\xF3\xE7\xEA\xE8(\xEF\xEE \xE3\xF0\xF3\xEF\xEF\xE0\xEC),50 80 70 , 90 "
        "100 40 (%) ",
        "  ,  ,  ,   ",
        "\xB9,\xEE\xE1\xFA\xE5\xEA\xF2 \xF0\xE5\xE3\xF3\xEB\xE8\xF0\xEE\xE2\xE0\xED\xE8\xFF "
        ",\xF2\xE8\xEF \xF0\xE5\xE3\xF3\xEB\xFF\xF2\xEE\xF0\xE0,\xF0\xE5\xE3\xF3\xEB\xE8\xF0"
        "\xF3\xE5\xEC\xFB\xE5 \xE2\xE5\xEB\xE8\xF7\xE8\xED\xFB ",
    };
    EXPECT_EQ(PRINT_BIG::HeadingLines(), expected);
}

TEST_F(PrintBig, RunningTwiceGivesTwoDocuments) {
    PRINT_BIG::PrintTable();
    PRINT_BIG::PrintTable();
    EXPECT_EQ(std::count(word.calls.begin(), word.calls.end(), Call("documents", "add")), 2);
    // The second run uses the word processor kept from the first, but adds a document of its own.
    EXPECT_EQ(word.instancesStarted, 1);
}

TEST_F(PrintBig, AFailingStepEndsThePrintOutThere) {
    PRINT_BIG::PrintTable();
    // A copy of one complete run, which gives the list of calls to fail one after another.
    const std::vector<WordCall> all = word.calls;
    // Drops the word processor kept from that run, so that the failing runs have to connect again
    // and repeat the calls from the first one on.
    PRINT_BIG::ReleaseWord();
    test::expectEachCallToFailInTurn(all, PRINT_BIG::PrintTable,
                                     [](int, const test::FakeWord&) { PRINT_BIG::ReleaseWord(); });
}

TEST_F(PrintBig, WithoutTheWordProcessorNothingIsCalled) {
    word.registered = false;
    EXPECT_THROW(PRINT_BIG::PrintTable(), ole::OleError);
    // The failure comes from connecting, before a document is asked for.
    EXPECT_TRUE(word.calls.empty());
}

}  // namespace
}  // namespace orv
