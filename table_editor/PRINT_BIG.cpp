/*
 * Builds the assignment list in a new Word document as comma-separated lines and turns them into
 * one table. PrintTable sends the heading lines and then the 30 variant lines through the shared
 * Range, and converts that range last.
 */
#include "PRINT_BIG.h"

#include "common/automation.h"
#include "common/cp1251.h"
#include "table_editor/tapes.h"

namespace orv::PRINT_BIG {
namespace {

ole::AutoObject Word;
ole::AutoObject Range;

// Needs Range as set by PrintTable. The paragraph mark after the text makes each line a table row
// of its own.
void insertLine(const std::string& line) {
    Range.call("insertafter", {line});
    Range.call("insertParagraphafter");
}

}  // namespace

const std::vector<std::string>& HeadingLines() {
    // Each line has exactly three commas, which gives four cells, the same as the separators in
    // VariantLine.
    static const std::vector<std::string> lines = {
        cp1251::fromUtf8("  ,  , ЗАДАЧИ ,   "),
        cp1251::fromUtf8(" ,на КУРСОВУЮ РАБОТУ  , по курсу ,АСУ СМУ "),
        cp1251::fromUtf8(" ,на тему ВЫБОР ОПН, регулятора ,САР   "),
        cp1251::fromUtf8("  ,  ,  ,   "),
        cp1251::fromUtf8(",нагрузки(по группам),50 80 70 , 90 100 40 (%) "),
        cp1251::fromUtf8("  ,  ,  ,   "),
        cp1251::fromUtf8("№,объект регулирования ,тип регулятора,регулируемые величины "),
    };
    return lines;
}

std::string VariantLine(int n) {
    return std::to_string(n) + "," + tapes::GetObjekt(n) + "," + tapes::GetRegulator(n) + "," +
           tapes::GetVelichiny(n);
}

void PrintTable() {
    Word = ole::ConnectWord();
    Word.get("Documents").call("add");
    Range = Word.get("selection").get("range");
    Range.call("collapse", {0});
    for (const std::string& line : HeadingLines()) insertLine(line);
    for (int n = 1; n <= 30; ++n) insertLine(VariantLine(n));
    // Each insertion grew the range over its text: it now covers the 37 lines.
    Range.call("converttotable", {std::string(",")});
    // Comes last, so an error in an earlier step ends the run before this line.
    Word.put("Visible", true);
}

void ReleaseWord() {
    Range.release();
    Word.release();
}

}  // namespace orv::PRINT_BIG
