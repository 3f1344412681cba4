/*
 * Checks the bytes that ExportRosterUnit writes to text_fam.pas in the current folder, and what it
 * leaves there when it fails. Each test enters a temporary workspace, since the export takes no
 * path, and most set the global cursanto_::Roster before exporting. The results are compared with
 * the configured unit, with a unit put together by hand, or line by line. A successful export also
 * leaves an empty folder "new" beside the unit.
 */
#include "roster_editor/write_fam.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/cp1251.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "roster_editor/cursanto_.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace orv::write_fam {
namespace {

using test::readFile;
using test::writeFile;

// Counts matches that do not overlap, as the search goes on behind each match. The part must not
// be empty, or the position would never advance.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(part); pos != std::string::npos;
         pos = text.find(part, pos + part.size())) {
        ++n;
    }
    return n;
}

std::string line(const std::string& unit, int number) {
    std::size_t pos = 0;
    for (int i = 1; i < number; ++i) pos = unit.find("\r\n", pos) + 2;
    return unit.substr(pos, unit.find("\r\n", pos) - pos);
}

TEST(ExportRosterUnit, BuiltInRosterGivesBackTheUnitItWasBuiltFrom) {
    test::TempWorkspace ws;
    cursanto_::Roster = {};
    cursanto_::CopyBuiltInRoster();
    ExportRosterUnit();
    EXPECT_TRUE(test::SameBytes(readFile("text_fam.pas"), readFile(ORVENDA_ROSTER_UNIT)));
    EXPECT_TRUE(std::filesystem::is_directory("new"));
    EXPECT_TRUE(std::filesystem::is_empty("new"));
}

// Changes the current folder to one with a non-ASCII name, so both the unit and "new" have to be
// created under a Cyrillic path.
TEST(ExportRosterUnit, WritesIntoACyrillicFolder) {
    test::TempWorkspace ws;
    const std::filesystem::path folder = ws.cwd() / u8"Выгрузка";
    std::filesystem::create_directory(folder);
    std::filesystem::current_path(folder);
    cursanto_::Roster = {};
    cursanto_::CopyBuiltInRoster();
    ExportRosterUnit();
    EXPECT_TRUE(test::SameBytes(readFile(folder / "text_fam.pas"), readFile(ORVENDA_ROSTER_UNIT)));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "new"));
}

TEST(ExportRosterUnit, RosterOfMarkersGivesTheWholeUnit) {
    test::TempWorkspace ws;
    const std::string marker = cursanto_::EmptySlotMarker();
    const std::string q = "'" + marker + "'";
    for (std::uint8_t g = 1; g <= 6; ++g) {
        cursanto_::SetGroupName(g, std::string(1, static_cast<char>('0' + g)));
        for (std::uint8_t p = 1; p <= 30; ++p) cursanto_::SetSurname(g, p, marker);
    }
    std::string expected =
        "unit text_fam;\r\n\r\ninterface\r\n uses functions;\r\n  CONST\r\n"
        "RIO4:ARRAY[1..6,1..30] OF  string[40]=(\r\n";
    // Place 1 opens the group, places 2 to 29 end in a comma, and place 30 closes the group; after
    // group 6 it closes the whole array as well.
    for (int g = 1; g <= 6; ++g) {
        expected += "(" + q + ",\r\n";
        for (int p = 2; p <= 29; ++p) expected += q + ",\r\n";
        expected += q + (g < 6 ? "),\r\n" : "));\r\n");
    }
    expected +=
        "RIO5:ARRAY[1..6] OF  string[5]=(\r\n'1',\r\n'2',\r\n'3',\r\n'4',\r\n'5',\r\n'6');\r\n"
        "implementation \r\nend.\r\n";
    ExportRosterUnit();
    const std::string unit = readFile("text_fam.pas");
    EXPECT_TRUE(test::SameBytes(unit, expected));
    // 6 heading lines, 180 surnames, 1 line opening RIO5, 6 names and 2 closing lines make 195.
    EXPECT_EQ(count(unit, "\r\n"), 195u);
    EXPECT_EQ(count(unit, q), 180u);
    EXPECT_EQ(cp1251::toUtf8(line(unit, 7)), "('Пустышкин П.П.',");
    EXPECT_EQ(cp1251::toUtf8(line(unit, 186)), "'Пустышкин П.П.'));");
}

TEST(ExportRosterUnit, DoublesApostrophesAndWritesEmptyTextsAsTwo) {
    test::TempWorkspace ws;
    cursanto_::Roster = {};
    cursanto_::SetSurname(1, 1, "X'Y");
    cursanto_::SetSurname(1, 30, "''");
    cursanto_::SetSurname(6, 30, "'");
    cursanto_::SetGroupName(2, "'a''");
    ExportRosterUnit();
    const std::string unit = readFile("text_fam.pas");
    EXPECT_EQ(line(unit, 7), "('X''Y',");
    EXPECT_EQ(line(unit, 8), "'',");
    EXPECT_EQ(line(unit, 36), "''''''),");
    EXPECT_EQ(line(unit, 37), "('',");
    EXPECT_EQ(line(unit, 186), "''''));");
    EXPECT_EQ(line(unit, 188), "'',");
    EXPECT_EQ(line(unit, 189), "'''a''''',");
    EXPECT_EQ(line(unit, 193), "'');");
}

TEST(ExportRosterUnit, RunningTwiceReplacesTheFileSilently) {
    test::TempWorkspace ws;
    cursanto_::Roster = {};
    // The old file is longer than the new unit, so an export that only wrote over its beginning
    // would leave some of the x characters behind.
    writeFile("text_fam.pas", std::string(10000, 'x'));
    testing::internal::CaptureStderr();
    ExportRosterUnit();
    const std::string first = readFile("text_fam.pas");
    ExportRosterUnit();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(test::SameBytes(readFile("text_fam.pas"), first));
    // The surname lines take 913 bytes: 180 * 5 for two apostrophes, a comma and CR LF, 12 for the
    // parentheses of the groups and 1 more for the end of the array. The other lines add 185.
    EXPECT_EQ(first.size(), 1098u);  // an empty roster: 180 lines of two apostrophes
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
}

TEST(ExportRosterUnit, FolderWithoutWriteRightsFailsBeforeWritingAnything) {
    test::TempWorkspace ws;
    test::makeReadOnly(ws.cwd());
    ASSERT_TRUE(test::refusesNewFiles(ws.cwd()));
    // The exit code carries the result out of the unprivileged run: 0 for access denied, 1 for
    // another I/O error, 2 when the export succeeded.
    const int code = test::runUnprivileged([] {
        try {
            ExportRosterUnit();
        } catch (const IoError& e) {
            return e.code() == ioerr::AccessDenied ? 0 : 1;
        }
        return 2;
    });
    EXPECT_EQ(code, 0);
    // Not even the folder "new" may have been created.
    EXPECT_TRUE(std::filesystem::is_empty(ws.cwd()));
    test::makeWritable(ws.cwd());
}

// The unit is replaced whole: a failed export leaves the previous one as it was.
TEST(ExportRosterUnit, FailedWriteKeepsThePreviousUnitByteForByte) {
    test::TempWorkspace ws;
    cursanto_::Roster = {};
    cursanto_::CopyBuiltInRoster();
    ExportRosterUnit();
    const std::string whole = readFile("text_fam.pas");
    // The failing export gets an empty roster, whose unit differs from the one on disk, so the
    // comparison below would notice a replaced file.
    cursanto_::Roster = {};
    {
        test::FailingWrites api(1);
        FileApi::Override guard(api);
        try {
            ExportRosterUnit();
            FAIL() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), ioerr::DiskFull);
        }
    }
    EXPECT_TRUE(test::SameBytes(readFile("text_fam.pas"), whole));
    // Two entries, the unit and the folder, also mean that no partly written file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);  // and "new"
}

TEST(ExportRosterUnit, WritesControlCharactersAsCodesOutsideTheQuotes) {
    struct Case {
        std::string surname;
        std::string line;
    };
    // A tab is written as #9 although the unit's parser also accepts it inside quotes. A text that
    // starts with a control character gets no empty quotes in front of the code; only an empty
    // text is written as two apostrophes.
    const Case cases[] = {
        {std::string("A\r\nB\0C", 6), "'A'#13#10'B'#0'C',"},
        {std::string("\0", 1), "#0,"},
        {"\tO'Y\x1F", "#9'O''Y'#31,"},
        {"X'Y", "'X''Y',"},
        {"", "'',"},
    };
    test::TempWorkspace ws;
    for (const Case& c : cases) {
        cursanto_::Roster = {};
        cursanto_::SetSurname(1, 2, c.surname);
        ExportRosterUnit();
        EXPECT_EQ(line(readFile("text_fam.pas"), 8), c.line);
    }
}

}  // namespace
}  // namespace orv::write_fam
