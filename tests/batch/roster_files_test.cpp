// Rosters from a department's spreadsheet: encodings, separators, a header row, and
// every error with its line; the working file and the exported unit read as the
// roster editor and the generator read them; the roster written back as CSV.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "batch/roster_files.h"
#include "common/cp1251.h"
#include "roster_editor/cursanto_.h"
#include "roster_editor/write_fam.h"
#include "tests/support/test_support.h"

namespace orv::batch {
namespace {

using test::cp;

TEST(RosterCsv, ReadsEveryEncodingAndSeparatorASpreadsheetSaves) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case holds the same three cadets in another form, so one set of expectations serves
    // them all. The surname with a semicolon inside shows whether quoting and the choice of
    // separator work together.
    const Case cases[] = {
        {"UTF-8 with a byte-order mark, \";\", a header",
         "\xEF\xBB\xBFГруппа;Место;Фамилия\r\nВИ-21;1;Жуков А.А.\r\nВИ-21;3;\"Ли; Сяо\"\r\n"
         "252;30;Д'Артаньян Ш.\r\n"},
        {"UTF-8 without a mark, \",\", LF lines, no header",
         "ВИ-21,1,Жуков А.А.\nВИ-21,3,\"Ли; Сяо\"\n252,30,Д'Артаньян Ш.\n"},
        {"Windows-1251, tab, a header and an empty last line",
         cp("группа\tместо\tфамилия\r\nВИ-21\t1\tЖуков А.А.\r\nВИ-21\t3\tЛи; Сяо\r\n"
            "252\t30\tД'Артаньян Ш.\r\n\r\n")},
        {"\";\" with trailing empty columns and a blank row",
         "ВИ-21;1;Жуков А.А.;;\r\n;;;\r\nВИ-21; 3 ;Ли; Сяо\r\n252;30;Д'Артаньян Ш.;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.bytes;
        if (std::string(c.what).starts_with("\";\" with")) {
            // "Ли; Сяо" unquoted would be four columns: quote it as a spreadsheet does.
            bytes.replace(bytes.find("Ли; Сяо"), std::strlen("Ли; Сяо"), "\"Ли; Сяо\"");
        }
        // Declared outside the assertion, because the macro runs its statement in a block of its
        // own and the table is needed after it.
        RosterTables t;
        ASSERT_NO_THROW(t = ParseRosterCsv(bytes, "roster.csv"));
        // The group named first in the table lands at index 0 and the next one at index 1; the
        // names come from the file, and only groups it leaves out keep a default.
        EXPECT_EQ(t.names[0], cp("ВИ-21"));
        EXPECT_EQ(t.names[1], "252");
        EXPECT_EQ(t.names[2], "253");  // not named: its default name, no cadets
        EXPECT_EQ(t.surnames[0][0], cp("Жуков А.А."));
        EXPECT_EQ(t.surnames[0][1], cursanto_::EmptySlotMarker());  // not named: free
        EXPECT_EQ(t.surnames[0][2], cp("Ли; Сяо"));
        // Place 30 is the last one a group has and sits at index 29.
        EXPECT_EQ(t.surnames[1][29], cp("Д'Артаньян Ш."));
        for (int p = 0; p < 30; ++p) EXPECT_EQ(t.surnames[2][p], cursanto_::EmptySlotMarker());
    }
}

// `bytes` is refused with an error that says `says`.
void expectRefused(const std::string& bytes, const char* says) {
    // Both outcomes are checked: a return without an exception is a failure, and so is an error
    // with another text. An exception of another type is not caught here and fails the calling
    // case.
    try {
        ParseRosterCsv(bytes, "roster.csv");
        ADD_FAILURE() << bytes << " was taken";
    } catch (const RosterFileError& error) {
        // A part of the message is enough, so a case may give only the beginning of a long text.
        EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << bytes << "\n"
                                                                           << error.what();
    }
}

TEST(RosterCsv, EachErrorNamesTheFileAndLine) {
    struct Case {
        std::string bytes;
        const char* says;
    };
    const std::string seven = "1;1;a\r\n2;1;b\r\n3;1;c\r\n4;1;d\r\n5;1;e\r\n6;1;f\r\n";
    const Case cases[] = {
        {"Группа;Место;Фамилия\r\nВИ-211;1;Жуков\r\n",
         "roster.csv:2: the group name \"ВИ-211\" has 6 characters; at most 5 fit"},
        {"251;1;" + std::string(41, 'x') + "\r\n", "roster.csv:1: the surname \"xxx"},
        {"251;1;a\r\n251;31;b\r\n", "roster.csv:2: the place \"31\" is not a number from 1 to 30"},
        {"251;1;a\r\n251;0;b\r\n", "roster.csv:2: the place \"0\" is not a number from 1 to 30"},
        {"251;1;a\r\n251;x;b\r\n", "roster.csv:2: the place \"x\" is not a number"},
        {"251;1;a\r\n252;1;b\r\n251;1;c\r\n",
         "roster.csv:3: place 1 of group \"251\" is given twice, first on line 1"},
        {seven + "7;1;g\r\n", "roster.csv:7: the group \"7\" is a seventh group"},
        {"251;1;Ǆ\r\n", "roster.csv:1: the character \"Ǆ\" (U+01C4) has no Windows-1251 form"},
        {"251;1\r\n", "roster.csv:1: expected three columns (group name, place, surname), found 2"},
        {"251;1;a;extra\r\n", "roster.csv:1: expected three columns"},
        {";1;a\r\n", "roster.csv:1: the group name is empty"},
        {"251;1;\"a\r\n", "roster.csv:1: a quoted field is not closed"},
        {"just text\r\n", "roster.csv:1: expected three columns"},
        {"Группа;Место;Фамилия\r\n", "roster.csv: names no cadet"},
    };
    for (const Case& c : cases) expectRefused(c.bytes, c.says);
}

// A department reads the errors in its language, the file and line as ever.
TEST(RosterCsv, ErrorsAreInTheUsersLanguage) {
    // A named object, so that it lives until the loop below is done.
    const test::UserLanguage language("ru_RU.UTF-8");
    const struct {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"251;1;a\r\n251;31;b\r\n", "roster.csv:2: место «31» — не число от 1 до 30"},
        {"251;1;a\r\n252;1;b\r\n251;1;c\r\n",
         "roster.csv:3: место 1 группы \"251\" указано дважды, впервые в строке 1"},
        {"Группа;Место;Фамилия\r\n", "roster.csv: нет ни одного курсанта"},
    };
    for (const auto& c : cases) expectRefused(c.bytes, c.says);
}

// One roster is saved as a Pascal unit, as raw records and as CSV, and each file must read back to
// the same tables.
TEST(RosterFiles, UnitWorkingFileAndCsvGiveTheSameRoster) {
    test::TempWorkspace ws;
    // Clears what earlier cases may have left in the global roster before the built-in one is
    // copied in.
    cursanto_::Roster = {};
    cursanto_::CopyBuiltInRoster();
    cursanto_::SetGroupName(2, cp("ВИ-21"));
    // Each part of this surname can be lost on the way: the leading "=" and the semicolon and
    // quotes in CSV, the blank at the end wherever text is trimmed.
    cursanto_::SetSurname(2, 4, cp("=Иванов; \"Малый\" "));  // a formula, quotes, a blank
    cursanto_::SetSurname(3, 7, cursanto_::EmptySlotMarker());
    // Taken through the roster editor's own accessors, so the expectation does not depend on any
    // of the readers under test.
    RosterTables expected;
    for (std::uint8_t g = 1; g <= 6; ++g) {
        expected.names[g - 1] = cursanto_::GroupName(g);
        for (std::uint8_t p = 1; p <= 30; ++p)
            expected.surnames[g - 1][p - 1] = cursanto_::Surname(g, p);
    }
    write_fam::ExportRosterUnit();
    // The working file is the roster's memory byte for byte: 6 records of 1236 bytes, 7416 in all.
    std::string records(reinterpret_cast<const char*>(cursanto_::Roster.data()),
                        sizeof cursanto_::Roster);
    test::writeFile("curso.ASM", records);
    test::writeFile("roster.csv", RosterCsv());

    EXPECT_EQ(ReadRosterFile("text_fam.pas", "text_fam.pas"), expected);
    EXPECT_EQ(ReadRosterFile("curso.ASM", "curso.ASM"), expected);
    EXPECT_EQ(ReadRosterFile("roster.csv", "roster.csv"), expected);

    const std::string csv = RosterCsv();
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFГруппа;Место;Фамилия\r\n251;1;"));
    // The apostrophe before "=" keeps a spreadsheet from running the surname as a formula, the
    // inner quotes are doubled, and the field is quoted for its semicolon and quotes. The
    // comparison above shows that the reader takes all of this off again.
    EXPECT_NE(csv.find(cp1251::toUtf8(cp("\r\nВИ-21;4;\"'=Иванов; \"\"Малый\"\" \"\r\n"))),
              std::string::npos)
        << csv;
    // A free place needs no row, since the reader marks each place the table does not name as
    // free.
    EXPECT_EQ(csv.find(cp1251::toUtf8(cp("253;7;"))), std::string::npos);  // free: no row

    // A working file cut short, a unit with a broken line: the file and what is wrong.
    test::writeFile("short.asm", records.substr(0, 7415));
    // The inner handler checks the text and throws again, so that the outer macro can check the
    // type and that anything was thrown at all.
    EXPECT_THROW(
        {
            try {
                ReadRosterFile("short.asm", "short.asm");
            } catch (const RosterFileError& error) {
                // One byte under 7416 is enough for a refusal, and the message gives both sizes.
                EXPECT_STREQ(error.what(),
                             "short.asm: holds 7415 bytes; a working roster file holds 7416 (6 "
                             "records of 1236)");
                throw;
            }
        },
        RosterFileError);
    std::string unit = test::readFile("text_fam.pas");
    // The 15 characters are the word's 14 letters and the blank after it. Only that blank goes,
    // which shows that the reader compares the unit's fixed lines exactly.
    unit.replace(unit.find("implementation "), 15, "implementation");
    test::writeFile("broken.pas", unit);
    try {
        ReadRosterFile("broken.pas", "broken.pas");
        ADD_FAILURE() << "a broken unit was read";
    } catch (const RosterFileError& error) {
        EXPECT_NE(std::string(error.what()).find("broken.pas:194: expected \"implementation \""),
                  std::string::npos)
            << error.what();
    }
    // A file that cannot be found is reported with the same error type as one with wrong content,
    // so a caller needs one handler.
    EXPECT_THROW(ReadRosterFile("missing.csv", "missing.csv"), RosterFileError);
}

}  // namespace
}  // namespace orv::batch
