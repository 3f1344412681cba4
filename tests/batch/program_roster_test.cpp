// orvenda-batch end to end with rosters of the department's own: a spreadsheet
// imported as the roster editor would store and export it, the roster written back as
// CSV, --roster, the exported unit read as the generator reads it; namesakes whose
// documents would share one file; the manifest kept as a record over runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "batch/manifest.h"
#include "batch/roll.h"
#include "common/cp1251.h"
#include "csv_reader.h"
#include "generator/assignment_files.h"
#include "program_fixture.h"
#include "roster_editor/cursanto_.h"
#include "roster_editor/instal_.h"
#include "roster_editor/write_fam.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace orv::batch {
namespace {

namespace fs = std::filesystem;
using test::cp;

// A department's spreadsheet saved as CSV by a Russian-locale office suite: Windows-1251,
// ";", a header; three groups, namesakes in the second, two names that become one file
// name in the third, and a third name that is the same file only where file names are
// case-blind (Windows).
const std::string kSpreadsheet =
    cp("Группа;Место;Фамилия\r\n"
       "ВИ-21;1;Жуков А.А.\r\n"
       "ВИ-21;2;Д'Артаньян Ш.\r\n"
       "ВИ-21;3;\"Ли; Сяо\"\r\n"
       "ВИ-22;1;Иванов А.А.\r\n"
       "ВИ-22;17;Иванов А.А.\r\n"
       "ВИ-22;5;Петров\r\n"
       "ВИ-23;1;Сидоров С/С\r\n"
       "ВИ-23;2;Сидоров С_С\r\n"
       "ВИ-23;3;СИДОРОВ С_С\r\n");

class BatchRoster : public BatchProgram {
protected:
    fs::path workingFile() const {
        return ws.machine() / "drive_c" / "Program Files" / "Microsoft Office" / "kelvo4" /
               "curso.ASM";
    }
    static std::vector<std::vector<std::string>> manifestRows(const fs::path& file) {
        const std::string bytes = test::readFile(file);
        EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
        return test::readCsv(bytes.substr(3), ';');
    }
};

TEST_F(BatchRoster, ImportStoresAndExportsAsTheRosterEditorDoes) {
    test::writeFile(ws.cwd() / "roster.csv", kSpreadsheet);
    const Result result = run({"roster", "import", "roster.csv"});
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_NE(result.output.find(": 3 groups offered, 9 cadets."), std::string::npos)
        << result.output;
    const std::string stored = test::readFile(workingFile());
    const std::string exported = test::readFile(ws.cwd() / "text_fam.pas");
    EXPECT_TRUE(fs::is_directory(ws.cwd() / "new"));

    // The roster editor, on a machine without a working file, given the same roster in
    // its windows: its store and its export, byte for byte.
    fs::remove_all(ws.machine() / "drive_c");
    fs::remove(ws.cwd() / "text_fam.pas");
    cursanto_::Roster = {};
    instal_::Start();
    cursanto_::OpenRoster();
    const char* names[6] = {"ВИ-21", "ВИ-22", "ВИ-23", "254", "255", "256"};
    const std::map<std::pair<int, int>, const char*> surnames = {
        {{1, 1}, "Жуков А.А."},  {{1, 2}, "Д'Артаньян Ш."}, {{1, 3}, "Ли; Сяо"},
        {{2, 1}, "Иванов А.А."}, {{2, 17}, "Иванов А.А."},  {{2, 5}, "Петров"},
        {{3, 1}, "Сидоров С/С"}, {{3, 2}, "Сидоров С_С"},   {{3, 3}, "СИДОРОВ С_С"},
    };
    for (std::uint8_t g = 1; g <= 6; ++g) {
        cursanto_::SetGroupName(g, cp(names[g - 1]));
        for (std::uint8_t p = 1; p <= 30; ++p) {
            const auto given = surnames.find({g, p});
            cursanto_::SetSurname(
                g, p, given != surnames.end() ? cp(given->second) : cursanto_::EmptySlotMarker());
        }
    }
    cursanto_::SaveRoster();
    write_fam::ExportRosterUnit();
    EXPECT_TRUE(test::SameBytes(test::readFile(workingFile()), stored));
    EXPECT_TRUE(test::SameBytes(test::readFile(ws.cwd() / "text_fam.pas"), exported));

    // The next start reads it: check names the unit and offers its groups.
    const Result check = run({"check"});
    EXPECT_EQ(check.code, 0) << check.output;
    EXPECT_NE(check.output.find("text_fam.pas, exported by the roster editor): groups offered "
                                "ВИ-21, ВИ-22, ВИ-23; 9 cadets"),
              std::string::npos)
        << check.output;

    // Written back as CSV (UTF-8, a mark, ";"), and imported again: the same roster.
    const Result exportRun = run({"roster", "export", "back.csv"});
    ASSERT_EQ(exportRun.code, 0) << exportRun.output;
    const std::string back = test::readFile(ws.cwd() / "back.csv");
    EXPECT_TRUE(back.starts_with("\xEF\xBB\xBFГруппа;Место;Фамилия\r\nВИ-21;1;Жуков А.А.\r\n"))
        << back;
    EXPECT_NE(back.find("\r\nВИ-21;3;\"Ли; Сяо\"\r\n"), std::string::npos) << back;
    fs::remove(ws.cwd() / "text_fam.pas");
    ASSERT_EQ(run({"roster", "import", "back.csv"}).code, 0);
    EXPECT_TRUE(test::SameBytes(test::readFile(ws.cwd() / "text_fam.pas"), exported));
}

TEST_F(BatchRoster, ABadSpreadsheetWritesNothing) {
    test::writeFile(ws.cwd() / "roster.csv",
                    kSpreadsheet + cp("ВИ-22;5;Петров-второй\r\n"));  // place 5 again
    const auto before = snapshot(ws.root());
    const Result result = run({"roster", "import", "roster.csv"});
    EXPECT_EQ(result.code, 1) << result.output;
    EXPECT_NE(result.output.find("roster.csv:11: place 5 of group \"ВИ-22\" is given twice, "
                                 "first on line 7\nNothing was written."),
              std::string::npos)
        << result.output;
    EXPECT_EQ(snapshot(ws.root()), before);
}

TEST_F(BatchRoster, AMalformedExportedUnitStopsTheBatchWritingNothing) {
    std::string unit = test::readFile(ORVENDA_DEFAULT_ROSTER_UNIT);
    unit.replace(unit.find("end."), 4, "end");
    test::writeFile(ws.cwd() / "text_fam.pas", unit);
    const auto before = snapshot(ws.root());
    for (const char* command : {"make", "check"}) {
        const Result result = run({command});
        EXPECT_EQ(result.code, 1) << result.output;
        EXPECT_NE(result.output.find("text_fam.pas:195: expected \"end.\", found \"end\""),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("Nothing was written."), std::string::npos);
    }
    EXPECT_EQ(snapshot(ws.root()), before);
    // --roster names another roster: the broken unit is not read.
    test::writeFile(ws.cwd() / "roster.csv", kSpreadsheet);
    const Result result = run({"check", "--roster", "roster.csv"});
    EXPECT_EQ(result.code, 0) << result.output;
    EXPECT_NE(result.output.find("roster.csv): groups offered ВИ-21, ВИ-22, ВИ-23; 9 cadets"),
              std::string::npos)
        << result.output;
}

TEST_F(BatchRoster, NoDocumentIsWrittenOverAnotherCadets) {
    test::writeFile(ws.cwd() / "roster.csv", kSpreadsheet);
    const Result check = run({"check", "--roster", "roster.csv"});
    EXPECT_EQ(check.code, 0) << check.output;
    EXPECT_NE(check.output.find("warn group ВИ-22: place 1 and place 17 would share the file "),
              std::string::npos)
        << check.output;
    EXPECT_NE(check.output.find(
                  test::kWindows ? "warn group ВИ-23: place 1 and places 2, 3 would share "
                                 : "warn group ВИ-23: place 1 and place 2 would share the file "),
              std::string::npos)
        << check.output;

    const Result result = run({"make", "--roster", "roster.csv", "--group", "2", "-g", "ВИ-23"});
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_NE(result.output.find("Documents made: 6 of 6\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("with the place added, since another cadet's document has their "
                                 "usual name: " +
                                 std::string(test::kWindows ? "3" : "2") + "\n"),
              std::string::npos)
        << result.output;
    const fs::path root = outputRoot();
    for (const char* file :
         {"ВИ-22/Иванов А.А..doc", "ВИ-22/Иванов А.А. (17).doc", "ВИ-22/Петров.doc",
          "ВИ-23/Сидоров С_С.doc", "ВИ-23/Сидоров С_С (2).doc",
          test::kWindows ? "ВИ-23/СИДОРОВ С_С (3).doc" : "ВИ-23/СИДОРОВ С_С.doc"}) {
        EXPECT_TRUE(fs::is_regular_file(root / test::utf8Path(file))) << file;
    }
    EXPECT_FALSE(fs::exists(root / u8"ВИ-21"));  // not asked for
    const auto rows = manifestRows(root / "manifest.csv");
    ASSERT_EQ(rows.size(), 7u);
    std::set<std::string> documents;
    for (std::size_t k = 1; k < rows.size(); ++k) documents.insert(rows[k][7]);
    EXPECT_EQ(documents.size(), 6u);
    EXPECT_TRUE(documents.count("ВИ-22\\Иванов А.А. (17).doc"));
}

TEST_F(BatchRoster, TheBuiltInRosterWritesNoFileTwice) {
    // Groups 5 and 6 hold one filler thirty times.
    const Result result = run({"make", "--group", "255", "--group", "6"});
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_NE(result.output.find("Documents made: 60 of 60\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("usual name: 58\n"), std::string::npos) << result.output;
    for (const char* group : {"255", "256"}) {
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(outputRoot() / group))
            files += entry.is_regular_file();
        EXPECT_EQ(files, 31u) << group;  // thirty cadets and the common document
    }
    const auto rows = manifestRows(outputRoot() / "manifest.csv");
    std::set<std::string> documents;
    for (std::size_t k = 1; k < rows.size(); ++k) documents.insert(rows[k][7]);
    EXPECT_EQ(documents.size(), 60u);
}

// A surname holding a terminal's escape sequence reaches the operator's screen as text,
// and the manifest as the data it is. Two namesakes, so that check names their file too.
TEST_F(BatchRoster, AnEscapeSequenceInASurnameIsShownAsTextOnTheTerminal) {
    const std::string clearScreen = "\x1b[2J";
    test::writeFile(ws.cwd() / "roster.csv",
                    cp("ВИ-21;1;Жуков" + clearScreen + "\r\nВИ-21;2;Жуков" + clearScreen + "\r\n"));
    const std::vector<std::vector<std::string>> commands = {
        {"check", "--roster", "roster.csv"}, {"make", "--roster", "roster.csv", "--group", "1"}};
    for (const auto& command : commands) {
        const Result result = run(command);
        EXPECT_EQ(result.code, 0) << command[0] << ": " << result.output;
        EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << command[0];
        if (command[0] == "make") {  // the progress names the cadet; check names his file
            EXPECT_NE(result.output.find("Жуков\\x1b[2J"), std::string::npos) << result.output;
        }
    }
    const auto rows = manifestRows(outputRoot() / "manifest.csv");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][2], "Жуков" + clearScreen);
}

TEST_F(BatchRoster, TheManifestIsARecordOverRuns) {
    test::writeFile(ws.cwd() / "roster.csv", kSpreadsheet);
    ASSERT_EQ(run({"make", "--roster", "roster.csv", "--group", "ВИ-21"}).code, 0);
    auto rows = manifestRows(outputRoot() / "manifest.csv");
    ASSERT_EQ(rows.size(), 4u);
    const std::string firstTime = rows[1][8];

    // A second run over another group keeps the first group's rows as they were.
    ASSERT_EQ(run({"make", "--roster", "roster.csv", "--group", "ВИ-22"}).code, 0);
    rows = manifestRows(outputRoot() / "manifest.csv");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1][2], "Жуков А.А.");
    EXPECT_EQ(rows[1][8], firstTime);
    EXPECT_EQ(rows[4][0], "ВИ-22");

    // A third over the first group again updates its rows in place; one that fails is
    // listed with the reason.
    // A folder in the way of one document.
    fs::remove(outputRoot() / u8"ВИ-21" / u8"Д'Артаньян Ш..doc");
    fs::create_directories(outputRoot() / u8"ВИ-21" / u8"Д'Артаньян Ш..doc");
    const Result again = run({"make", "--roster", "roster.csv", "--group", "1"});
    EXPECT_EQ(again.code, 2) << again.output;
    rows = manifestRows(outputRoot() / "manifest.csv");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[2][2], "Д'Артаньян Ш.");
    EXPECT_NE(rows[2][9].find("Cannot save the document as"), std::string::npos) << rows[2][9];
    EXPECT_EQ(rows[1][9], "");
    EXPECT_EQ(rows[4][0], "ВИ-22");

    // A file that is no manifest is never overwritten: nothing is made.
    test::writeFile(outputRoot() / "other.csv", "name,place\r\n");
    const auto before = snapshot(ws.root());
    const Result refused =
        run({"make", "--roster", "roster.csv", "--manifest", shown(outputRoot() / "other.csv")});
    EXPECT_EQ(refused.code, 1) << refused.output;
    EXPECT_NE(refused.output.find("cannot be updated"), std::string::npos) << refused.output;
    EXPECT_EQ(snapshot(ws.root()), before);
}

}  // namespace
}  // namespace orv::batch
