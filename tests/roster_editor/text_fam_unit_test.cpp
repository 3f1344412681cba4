#include "roster_editor/text_fam_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "common/cp1251.h"
#include "roster_editor/cursanto_.h"
#include "roster_editor/text_fam.h"
#include "roster_editor/write_fam.h"
#include "tests/support/test_support.h"

namespace orv::text_fam_unit {
namespace {

using test::readFile;

using ::orv::test::cp;

// Groups 1 to 4 are filled from place 1 without gaps and end in empty texts: in group 3, places 1
// to 21 hold surnames and 22 to 30 are empty. The loops count from 0, the failure messages from 1.
TEST(DepartmentRoster, HasTheShapeOfTheDefaultRoster) {
    const RosterTables t = parseUnit(readFile(ORVENDA_DEFAULT_ROSTER_UNIT), "text_fam.pas");
    const std::string marker = cursanto_::EmptySlotMarker();
    const int surnames[4] = {30, 28, 21, 28};
    // One surname ending in a blank and one containing a full stop are enough to set these flags.
    // A parser that trimmed its texts would leave trailingBlank false.
    bool trailingBlank = false;
    bool initial = false;
    for (int g = 0; g < 4; ++g) {
        for (int p = 0; p < 30; ++p) {
            const std::string& s = t.surnames[g][p];
            if (p < surnames[g]) {
                EXPECT_FALSE(s.empty()) << g + 1 << "," << p + 1;
                EXPECT_NE(s, marker);
                trailingBlank |= s.back() == ' ';
                initial |= s.find('.') != std::string::npos;
            } else {
                EXPECT_EQ(s, "") << g + 1 << "," << p + 1;
            }
        }
    }
    EXPECT_TRUE(trailingBlank);
    EXPECT_TRUE(initial);
    // Groups 5 and 6: one filler everywhere, the marker with another first initial.
    const std::string filler = t.surnames[4][0];
    EXPECT_EQ(filler.size(), 16u);
    EXPECT_NE(filler, marker);
    // The texts are Windows-1251, one byte a character, so offsets count characters. Bytes 0 to 9
    // are the marker's surname and blank, byte 10 its first initial, bytes 11 to 13 the rest of
    // its initials. The filler's last two bytes, 14 and 15, are not compared with the marker.
    EXPECT_EQ(filler.substr(0, 10), marker.substr(0, 10));
    EXPECT_NE(filler[10], marker[10]);
    EXPECT_EQ(filler.substr(11, 3), marker.substr(11, 3));
    for (int g = 4; g < 6; ++g) {
        for (int p = 0; p < 30; ++p) EXPECT_EQ(t.surnames[g][p], filler);
    }
    EXPECT_EQ(t.names, (std::array<std::string, 6>{"251", "252", "253", "254", "255", "256"}));
}

TEST(BuiltInRoster, HoldsTheConfiguredUnitWithZeroTails) {
    const RosterTables t = parseUnit(readFile(ORVENDA_ROSTER_UNIT), "text_fam.pas");
    // Looks at the bytes behind the text: a surname of 16 characters must be followed by 24 zero
    // bytes in its field of 40. A full field has no tail and passes.
    auto zeroTail = [](const auto& s) {
        for (std::size_t i = s.length; i < s.bytes.size(); ++i) {
            if (s.bytes[i] != 0)
                return false;
        }
        return true;
    };
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(text_fam::RIO5[g].str(), t.names[g]);
        EXPECT_TRUE(zeroTail(text_fam::RIO5[g]));
        for (int p = 0; p < 30; ++p) {
            EXPECT_EQ(text_fam::RIO4[g][p].str(), t.surnames[g][p]);
            EXPECT_TRUE(zeroTail(text_fam::RIO4[g][p])) << g + 1 << "," << p + 1;
        }
    }
    // A surname takes 41 bytes, a length byte and 40 characters, so RIO4 is 6 * 30 * 41 = 7380
    // bytes. A name takes 1 + 5 bytes, so RIO5 is 6 * 6 = 36. Padding or a wider length type would
    // stop the build here.
    static_assert(sizeof text_fam::RIO4 == 7380 && sizeof text_fam::RIO5 == 36);
}

// The default unit split into its lines (without CR LF).
std::vector<std::string> unitLines() {
    const std::string bytes = readFile(ORVENDA_DEFAULT_ROSTER_UNIT);
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < bytes.size();) {
        // The default unit must end in CR LF, since pos moves two bytes past each match. Its last
        // line then leaves pos at bytes.size(), which ends the loop without adding an empty line.
        const std::size_t end = bytes.find("\r\n", pos);
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// Puts CR LF behind each line, the last one too, so joined(unitLines()) gives back the default
// unit's bytes. Tests that need other line ends build their text themselves.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

TEST(ParseUnit, RejectsMalformedUnitsNamingFileAndLine) {
    struct Case {
        const char* what;
        // Takes the lines by value: each case changes its own copy of the default unit and cannot
        // affect the next one.
        std::function<std::string(std::vector<std::string>)> unit;
        std::string message;
    };
    // Makes a case that replaces one line, numbered from 1 as in the messages. The number of lines
    // stays the same, so the error must name the edited line itself. Text and number are captured
    // by value because the returned lambda runs later, in the loop over the cases.
    auto edit = [](int line, std::string text) {
        return [line, text](std::vector<std::string> l) {
            l[line - 1] = text;
            return joined(l);
        };
    };
    // The limits apply to the decoded text, not to the characters in the file: 'ABCD'#13#10 is 4 +
    // 2 = 6 characters and too long for a name of 5. Where an apostrophe is not doubled, the
    // string ends early: 'O'Brien' is read as O, and Brien stands where the comma is due.
    const Case cases[] = {
        {"heading", edit(1, "unit textfam;"),
         "u.pas:1: expected \"unit text_fam;\", found \"unit textfam;\""},
        {"indent of CONST", edit(5, " CONST"), "u.pas:5: expected \"  CONST\", found \" CONST\""},
        {"blank dropped from implementation", edit(194, "implementation"),
         "u.pas:194: expected \"implementation \", found \"implementation\""},
        {"LF endings",
         [](std::vector<std::string> l) {
             std::string out;
             for (const auto& line : l) out += line + "\n";
             return out;
         },
         "u.pas:1: line ends in LF without CR"},
        {"no line end at the end",
         [](std::vector<std::string> l) {
             std::string out = joined(l);
             return out.substr(0, out.size() - 2);
         },
         "u.pas:195: line does not end in CR LF"},
        {"stray CR", edit(9, "'A'\r,"), "u.pas:9: stray CR inside the line"},
        {"truncated",
         [](std::vector<std::string> l) {
             l.resize(100);
             return joined(l);
         },
         "u.pas:101: unexpected end of file, expected the surname of group 4, place 5"},
        {"empty file", [](std::vector<std::string>) { return std::string(); },
         "u.pas:1: unexpected end of file, expected \"unit text_fam;\""},
        {"text after end.", [](std::vector<std::string> l) { return joined(l) + "x"; },
         "u.pas:196: unexpected text after \"end.\""},
        {"byte order mark", [](std::vector<std::string> l) { return "\xEF\xBB\xBF" + joined(l); },
         "u.pas:1: UTF-8 byte order mark; the unit must be Windows-1251 text"},
        {"group opens without (", edit(7, "'A',"),
         "u.pas:7: expected \"(\" before the surname of group 1, place 1, found \"'A',\""},
        {"undoubled apostrophe", edit(8, "'O'Brien',"),
         "u.pas:8: expected \",\" after the surname of group 1, place 2, found \"Brien',\""},
        {"unterminated", edit(8, "'OBrien,"), "u.pas:8: unterminated quoted string"},
        {"not quoted", edit(9, " 'X',"),
         "u.pas:9: expected the surname of group 1, place 3 as a quoted string, found \" 'X',\""},
        {"double quotes", edit(188, "\"251\","),
         "u.pas:188: expected the name of group 1 as a quoted string, found \"\"251\",\""},
        {"blank before comma", edit(10, "'A' ,"),
         "u.pas:10: expected \",\" after the surname of group 1, place 4, found \" ,\""},
        {"group not closed", edit(36, "'A',"),
         "u.pas:36: expected \"),\" after the surname of group 1, place 30, found \",\""},
        {"last group not closed", edit(186, "'A'),"),
         "u.pas:186: expected \"));\" after the surname of group 6, place 30, found \"),\""},
        {"names not closed", edit(193, "'256',"),
         "u.pas:193: expected \");\" after the name of group 6, found \",\""},
        {"surname too long", edit(9, "'" + std::string(41, 'a') + "',"),
         "u.pas:9: the surname of group 1, place 3 has 41 characters; at most 40 fit"},
        {"name too long", edit(190, "'abcdef',"),
         "u.pas:190: the name of group 3 has 6 characters; at most 5 fit"},
        {"control character", edit(11, "'A\x01',"),
         "u.pas:11: control character 0x01 in the quoted string"},
        {"code without digits", edit(11, "'A'#,"), "u.pas:11: character code without digits"},
        {"code too large", edit(11, "#256,"), "u.pas:11: character code above 255"},
        {"blank between parts", edit(11, "'A' #13,"),
         "u.pas:11: expected \",\" after the surname of group 1, place 5, found \" #13,\""},
        {"codes beyond the field", edit(188, "'ABCD'#13#10,"),
         "u.pas:188: the name of group 1 has 6 characters; at most 5 fit"},
        {"line too many",
         [](std::vector<std::string> l) {
             l.insert(l.begin() + 10, "'A',");
             return joined(l);
         },
         "u.pas:36: expected \"),\" after the surname of group 1, place 30, found \",\""},
    };
    for (const Case& c : cases) {
        try {
            parseUnit(c.unit(unitLines()), "u.pas");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const UnitError& e) {
            // Compares the whole message, so a change of wording, line number or quoted text fails
            // the case. ADD_FAILURE does not leave the test, and the remaining cases still run.
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
}

// The reasons in the user's language, with what each line holds named as there.
TEST(ParseUnit, ReasonsAreInTheUsersLanguage) {
    const test::UserLanguage language("ru_RU.UTF-8");
    // Unlike edit above, this builds the finished text at once, from a freshly read default unit.
    auto edited = [](int line, std::string text) {
        std::vector<std::string> l = unitLines();
        l[line - 1] = text;
        return joined(l);
    };
    std::vector<std::string> truncated = unitLines();
    truncated.resize(100);
    // The file and line prefix is the same in both languages. Text found in the unit is shown in
    // straight quotes, while the expected text stands in the language's own quotation marks.
    const struct {
        std::string unit;
        const char* message;
    } cases[] = {
        {edited(1, "unit textfam;"),
         "u.pas:1: ожидалось «unit text_fam;», найдено \"unit textfam;\""},
        {joined(truncated),
         "u.pas:101: файл кончился раньше времени, ожидалась строка: фамилия группы 4, место 5"},
        {edited(9, "'" + std::string(41, 'a') + "',"),
         "u.pas:9: фамилия группы 1, место 3: символов 41, помещается не больше 40"},
        {edited(193, "'256',"),
         "u.pas:193: ожидалось «);» после текста (название группы 6), найдено \",\""},
    };
    for (const auto& c : cases) {
        try {
            parseUnit(c.unit, "u.pas");
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const UnitError& e) {
            EXPECT_EQ(e.what(), std::string(c.message));
        }
    }
}

TEST(ParseUnit, ReadsDoubledApostrophesTabsAndTheLongestTexts) {
    std::vector<std::string> l = unitLines();
    l[6] = "('''',";
    l[7] = "'X''Y',";
    l[8] = "'" + std::string(40, '\xFF') + "',";
    l[9] = "'a\tb',";
    l[187] = "'''''',";
    l[188] = "'12345',";
    const RosterTables t = parseUnit(joined(l), "u.pas");
    EXPECT_EQ(t.surnames[0][0], "'");
    EXPECT_EQ(t.surnames[0][1], "X'Y");
    EXPECT_EQ(t.surnames[0][2], std::string(40, '\xFF'));
    EXPECT_EQ(t.surnames[0][3], "a\tb");
    EXPECT_EQ(t.names[0], "''");
    EXPECT_EQ(t.names[1], "12345");
}

// Random texts of every byte the unit can carry, apostrophes often.
std::string randomText(std::mt19937& random, std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    // 0x1F is a stand-alone draw for an extra apostrophe, which makes apostrophes twice as likely
    // as a letter, and 0x7F is turned into a tab. No other control character occurs, since the
    // draw starts at 0x1F.
    std::uniform_int_distribution<int> byte(0x1F, 0xFF);
    std::string text(length(random), ' ');
    for (char& c : text) {
        const int b = byte(random);
        c = b == 0x1F ? '\'' : static_cast<char>(b);
        if (b == 0x7F)
            c = '\t';
    }
    return text;
}

TEST(ParseUnit, ReadsCharacterCodesBetweenQuotedStrings) {
    struct Case {
        std::string text;
        std::string value;
    };
    // The first value is given its length, 6, because it holds a zero byte at which a plain
    // literal would end. Decimal codes and hexadecimal ones after $, with digits in either case,
    // may join quoted strings without a blank between them.
    const Case cases[] = {
        {"'A'#13#10'B'#0'C'", std::string("A\r\nB\0C", 6)},
        {"#0", std::string(1, '\0')},
        {"#9'x'", "\tx"},
        {"'x'#$0D#$0a", "x\r\n"},
        {"#255#32", "\xFF "},
        {"'a'''#1", "a'\x01"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> l = unitLines();
        l[7] = c.text + ",";
        EXPECT_EQ(parseUnit(joined(l), "u.pas").surnames[0][1], c.value) << c.text;
    }
}

TEST(RoundTrip, ExportedRosterConvertsBackToTheSameTables) {
    test::TempWorkspace ws;
    std::mt19937 random(20061);
    for (int round = 0; round < 20; ++round) {
        cursanto_::Roster = {};
        RosterTables expected;
        for (std::uint8_t g = 1; g <= 6; ++g) {
            // Lengths up to 8 and 45 go beyond the fields of 5 and 40 characters. What the roster
            // really holds is therefore read back through GroupName and Surname and taken as the
            // expected value, not the random text itself.
            cursanto_::SetGroupName(g, randomText(random, 8));
            expected.names[g - 1] = cursanto_::GroupName(g);
            for (std::uint8_t p = 1; p <= 30; ++p) {
                cursanto_::SetSurname(g, p, randomText(random, 45));
                expected.surnames[g - 1][p - 1] = cursanto_::Surname(g, p);
            }
        }
        write_fam::ExportRosterUnit();
        EXPECT_EQ(parseUnit(readFile("text_fam.pas"), "text_fam.pas"), expected) << round;
    }
}

// A damaged working file: length bytes beyond the fields, control characters in the texts.
TEST(RoundTrip, DamagedRosterExportsAUnitThatConvertsBackByteForByte) {
    test::TempWorkspace ws;
    std::mt19937 random(17);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string emptySource = builtInSource(RosterTables{}, "text_fam.pas");
    for (int round = 0; round < 5; ++round) {
        // Overwrites the roster's memory directly, length bytes included, which SetGroupName and
        // SetSurname would not allow a test to do.
        auto* raw = reinterpret_cast<unsigned char*>(cursanto_::Roster.data());
        for (std::size_t i = 0; i < sizeof cursanto_::Roster; ++i) {
            raw[i] = static_cast<unsigned char>(byte(random));
        }
        // Random lengths are beyond the field often but not surely. These two fixed ones make it
        // certain that GroupName and Surname must cut to 5 and 40 characters, as checked below.
        cursanto_::Roster[0].nazv.length = 255;
        cursanto_::Roster[0].fam[0].length = 200;
        RosterTables expected;
        for (std::uint8_t g = 1; g <= 6; ++g) {
            expected.names[g - 1] = cursanto_::GroupName(g);
            for (std::uint8_t p = 1; p <= 30; ++p) {
                expected.surnames[g - 1][p - 1] = cursanto_::Surname(g, p);
            }
        }
        EXPECT_EQ(expected.names[0].size(), 5u);
        EXPECT_EQ(expected.surnames[0][0].size(), 40u);
        write_fam::ExportRosterUnit();
        const RosterTables back = parseUnit(readFile("text_fam.pas"), "text_fam.pas");
        EXPECT_EQ(back, expected) << round;
        // The generated source keeps every entry on a line of its own.
        const std::string source = builtInSource(back, "text_fam.pas");
        // Line feeds inside the texts must come out as escapes: a raw one would give more lines
        // than the source of an empty roster has.
        EXPECT_EQ(std::count(source.begin(), source.end(), '\n'),
                  std::count(emptySource.begin(), emptySource.end(), '\n'));
    }
}

TEST(BuiltInSource, EscapesEveryByteThatCouldBreakTheLiteral) {
    RosterTables t;
    t.surnames[0][0] = "O'\"\\" + cp("Б") + "1";
    t.names[5] = "a?b";
    const std::string source = builtInSource(t, "u.pas");
    // Б is byte 0xC1, octal 301. An octal escape ends after three digits, so the 1 behind it stays
    // a character of its own; a hexadecimal escape would have swallowed it. The 6 counts the
    // decoded bytes: O, apostrophe, double quote, backslash, Б and 1.
    EXPECT_NE(source.find("entry<40>(\"O'\\042\\134\\3011\", 6),"), std::string::npos) << source;
    EXPECT_NE(source.find("entry<5>(\"a?b\", 3),"), std::string::npos);
    EXPECT_NE(source.find("entry<40>(\"\", 0),"), std::string::npos);
}

// The generator and the batch read the unit exported into their current folder at start
// through the same parser: absent, the built-in roster; present, its roster exactly;
// malformed, an error naming the file and line, and the roster left as it was.
// The box the generator shows for an unreadable unit, in the user's language.
TEST(ExportedRoster, UnreadableUnitIsReportedInTheUsersLanguage) {
    const test::UserLanguage language("ru_RU.UTF-8");
    const std::string message =
        unreadableUnitMessage(UnitError("/work/text_fam.pas", 96, "причина"));
    EXPECT_TRUE(
        message.starts_with("Список, экспортированный редактором списков, не читается.\n"
                            "Файл: /work/text_fam.pas\nСтрока 96: причина\n"))
        << message;
    EXPECT_NE(message.find("Ничего не изменено."), std::string::npos) << message;
    EXPECT_EQ(message.find("Nothing was changed"), std::string::npos) << message;
}

TEST(ExportedRoster, ReadAtStartInPlaceOfTheBuiltInRoster) {
    test::TempWorkspace ws;
    // With no unit in the folder the call returns false without throwing, and StartBuiltIn then
    // fills the roster from the built-in tables. The copy taken below is what the last check
    // compares with.
    EXPECT_FALSE(cursanto_::ReadExportedRoster());
    cursanto_::Roster = {};
    cursanto_::StartBuiltIn();
    const auto builtIn = cursanto_::Roster;
    for (std::uint8_t g = 1; g <= 6; ++g)
        EXPECT_EQ(cursanto_::GroupName(g), text_fam::RIO5[g - 1].str());

    // The roster editor's own export of an edited roster.
    cursanto_::SetGroupName(2, cp("ВИ-21"));
    // The edits cover an apostrophe that the export has to double, a surname that fills its field
    // of 40, and the marker of an empty slot.
    cursanto_::SetSurname(2, 1, cp("Д'Артаньян Ш."));
    cursanto_::SetSurname(3, 30, std::string(40, 'x'));
    cursanto_::SetSurname(4, 1, cursanto_::EmptySlotMarker());
    const auto edited = cursanto_::Roster;
    write_fam::ExportRosterUnit();
    // Clearing the roster makes sure that the texts checked below come from the file.
    // ReadExportedRoster must run before StartBuiltIn, which then uses the unit that was read.
    cursanto_::Roster = {};
    ASSERT_TRUE(cursanto_::ReadExportedRoster());
    cursanto_::StartBuiltIn();
    for (std::uint8_t g = 1; g <= 6; ++g) {
        EXPECT_EQ(cursanto_::GroupName(g), edited[g - 1].nazv.str());
        for (std::uint8_t p = 1; p <= 30; ++p)
            EXPECT_EQ(cursanto_::Surname(g, p), edited[g - 1].fam[p - 1].str()) << +g << "," << +p;
    }
    EXPECT_EQ(cursanto_::GroupName(2), cp("ВИ-21"));

    // One surname too long: the file, its line and what is wrong; nothing read.
    std::string unit = readFile("text_fam.pas");
    const std::string longest = "'" + std::string(40, 'x') + "'";
    // Replaces only the quoted text, so the closing parenthesis, comma and line end stay valid and
    // the length is the only error.
    unit.replace(unit.find(longest), longest.size(), "'" + std::string(41, 'x') + "'");
    test::writeFile("text_fam.pas", unit);
    try {
        cursanto_::ReadExportedRoster();
        ADD_FAILURE() << "a 41-character surname was read";
    } catch (const UnitError& error) {
        EXPECT_EQ(error.line(), 96);  // group 3, place 30
        EXPECT_EQ(error.reason(),
                  "the surname of group 3, place 30 has 41 characters; at most 40 fit");
        EXPECT_TRUE(error.file().ends_with("text_fam.pas")) << error.file();
        const std::string message = unreadableUnitMessage(error);
        EXPECT_NE(message.find("File: " + error.file() + "\n"), std::string::npos) << message;
        EXPECT_NE(message.find("Line 96: the surname of group 3, place 30 has 41"),
                  std::string::npos)
            << message;
    }
    // A malformed unit leaves no roster behind for the module start.
    std::filesystem::remove("text_fam.pas");
    // An exported roster was read successfully earlier in this test and a malformed one after it.
    // With the file gone, neither may remain: StartBuiltIn has to give the built-in roster again.
    EXPECT_FALSE(cursanto_::ReadExportedRoster());
    cursanto_::Roster = {};
    cursanto_::StartBuiltIn();
    EXPECT_EQ(cursanto_::Roster, builtIn);
}

}  // namespace
}  // namespace orv::text_fam_unit
