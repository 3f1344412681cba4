// orvenda-batch end to end (program_fixture.h), in both builds; its PDFs, which need a
// LibreOffice this build's system has, in program_pdf_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

#include "batch/pdf_export.h"
#include "batch/roll.h"
#include "common/cp1251.h"
#include "csv_reader.h"
#include "generator/assignment_files.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/nagruzka.h"
#include "generator/numbering.h"
#include "platform/automation/platform_automation.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "program_fixture.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"
#include "tests/support/docx_text.h"
#include "tests/support/test_support.h"
#include "tests/support/zip_package.h"

namespace orv::batch {
namespace {

namespace fs = std::filesystem;
using test::cp;

// Compares a snapshot of everything under the test root taken before the run with one taken after
// it, so a check that leaves even a probe file behind fails the last line here.
TEST_F(BatchProgram, CheckPassesOnAFreshInstallAndChangesNothing) {
    const auto before = snapshot(ws.root());
    const Result result = run({"check"});
    EXPECT_EQ(result.code, 0) << result.output;
    // Counts the output lines that begin with the given text by stepping from one line start to
    // the next. Text inside a line is not counted, because compare looks only at the line's first
    // characters.
    const auto lines = [&](const std::string& start) {
        int n = 0;
        for (std::size_t at = 0; at < result.output.size(); at = result.output.find('\n', at) + 1) {
            // The break after this is what ends the loop on a last line without a newline: find
            // would return npos there, npos + 1 wraps to 0, and the scan would start over from the
            // top for ever.
            n += result.output.compare(at, start.size(), start) == 0;
            if (result.output.find('\n', at) == std::string::npos)
                break;
        }
        return n;
    };
    // The five checks and the roster; the filler groups' documents would share a file.
    EXPECT_EQ(lines("ok   "), 6) << result.output;
    EXPECT_EQ(lines("warn "), 2) << result.output;
    // Six "ok" lines and two "warn" lines make up all eight, so an extra line of any other kind
    // fails here, even one whose prefix no expectation names.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 8) << result.output;
    EXPECT_EQ(result.output.find("FAIL"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("ok   roster (built into the program): groups offered 251, 252, "
                                 "253, 254, 255, 256; 167 cadets\n"),
              std::string::npos)
        << result.output;
    // The 29 places that clash with place 1 are folded into one range on one line, which is why
    // two filler groups give two warnings and not dozens.
    EXPECT_NE(result.output.find("warn group 255: place 1 and places 2–30 would share the file "),
              std::string::npos)
        << result.output;
    EXPECT_EQ(snapshot(ws.root()), before);
}

// The check names each template's format; one the word processor reads through a copy
// LibreOffice makes is said to be converted, or, where LibreOffice is not there (under
// Wine), refused with its format and the fix.
TEST_F(BatchProgram, CheckNamesEachTemplatesFormat) {
    // Programs that follow the XDG convention then keep their cache under the test root, so
    // neither the home folder of whoever runs the tests nor an earlier result stored there plays a
    // part.
    const test::ScopedEnv cache("XDG_CACHE_HOME", (ws.root() / "cache").string().c_str());
    // The template keeps its path and only its bytes change, so the RTF answer expected below has
    // to come from the contents.
    test::writeFile(templateFile(2),
                    "{\\rtf1\\ansi\\ansicpg1251 \\'ce\\'e1\\'f9\\'e5\\'e5 "
                    "\\'e7\\'e0\\'e4\\'e0\\'ed\\'e8\\'e5\\par}");
    const Result result = run({"check"});
    // Returns the line from the given start up to its newline, without it. If nothing matches the
    // result is empty, and the ends_with below then fails with the full output shown. Without a
    // final newline, substr stops at the end of the text.
    const auto line = [&](const std::string& start) {
        const std::size_t at = result.output.find(start);
        return at == std::string::npos
                   ? std::string()
                   : result.output.substr(at, result.output.find('\n', at) - at);
    };
    const std::string first = line("ok   template 1 (");
    // Only the start and the end of the line are compared, because the path between the brackets
    // differs from run to run.
    EXPECT_TRUE(first.ends_with(") opens as a document: a Word document (.docx)")) << result.output;
    if (!test::kWindows) {
        const std::string second = line("ok   template 2 (");
        EXPECT_TRUE(
            second.ends_with(") opens as a document: an RTF document (.rtf), converted to "
                             ".docx by LibreOffice"))
            << result.output;
    } else {
        // The same template is a FAIL here, not a warning: without a converter the document cannot
        // be read at all. The message must carry both the format found and the ways out.
        const std::string second = line("FAIL template 2 (");
        EXPECT_TRUE(second.ends_with(
            ": it is an RTF document (.rtf), not a .docx package, and LibreOffice, which "
            "converts such documents, is not installed: install LibreOffice, or open it in a "
            "word processor and save it as a Word document (.docx)."))
            << result.output;
    }
}

// Each case starts from a good install, applies one damage, runs check, and is repaired before the
// next. The cases share one fixture, so a repair that misses something would show up as a failure
// in a later case.
TEST_F(BatchProgram, CheckReportsEachDamageAndChangesNothing) {
    struct Case {
        // Serves both as the label in a failure trace and as the key the if chain below selects
        // on, so a new case needs a matching branch there; without one, check runs on an undamaged
        // install.
        const char* damage;
        // Fragments looked for independently anywhere in the output. A line holding a path is
        // split around it, as in "FAIL table file (" and ") is missing".
        std::vector<const char*> says;
        // The exit code expected when a case gives none. Damage that only earns a warning sets 0,
        // since warnings do not make check fail.
        int code = 1;
    };
    // The sizes turn on a full table of 30 records of 303 bytes, 9090 in all. One byte less is an
    // error because the last record is incomplete; one byte more leaves all thirty readable and is
    // a warning.
    const Case cases[] = {
        {"template 1 missing",
         {"FAIL template 1 (", ") is missing", "FAIL template 1's bookmarks"}},
        {"a bookmark deleted", {"FAIL template 1 lacks the bookmarks nagruzka, nact_par"}},
        {"template 2 not a document", {"FAIL template 2 (", ") does not open: "}},
        {"table short", {"FAIL table file (", ") is short: holds 9089 bytes, 9090 expected"}},
        // Read as the generator reads it, the first thirty records: a warning.
        {"table long", {"warn table file (", ") is long: holds 9091 bytes"}, 0},
        {"variants empty", {"warn variants 18–30 are empty in the table file"}, 0},
        {"table missing", {"FAIL table file (", ") is missing"}},
        // Windows: a file in the way. No folder refuses Wine run by root (as in CI): it
        // keeps no access lists, and a folder's read-only attribute refuses no writes.
        test::kWindows ? Case{"root unwritable", {"FAIL output folder (", ") is not a folder"}}
                       : Case{"root unwritable", {"FAIL output folder (", ") cannot be written"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // A std::string, so that the comparisons below compare the text and not the addresses of
        // two literals.
        const std::string damage = c.damage;
        const std::string sample = test::readFile(ORVENDA_SAMPLE_TABLE);
        const std::string template1 = test::readFile(builtTemplate(1));
        if (damage == "template 1 missing") {
            fs::remove(templateFile(1));
        } else if (damage == "a bookmark deleted") {
            std::string xml = test::zipPart(templateFile(1), "word/document.xml");
            for (const char* name : {"nagruzka", "nact_par"}) {
                // The quotes are part of the search text, so only an attribute with exactly this
                // name matches, not a longer name that begins with it.
                const std::string mark = "w:name=\"" + std::string(name) + "\"";
                // Needed before the replace, which would throw on npos. It also stops the case
                // from passing over a template that never had the bookmark.
                ASSERT_NE(xml.find(mark), std::string::npos);
                // Only the name attribute changes. The element stays in place, so the XML is still
                // well formed and the template still opens; what check must notice is that two
                // names are gone.
                xml.replace(xml.find(mark), mark.size(), "w:name=\"gone\"");
            }
            test::replaceZipEntry(templateFile(1), "word/document.xml", xml);
        } else if (damage == "template 2 not a document") {
            test::writeFile(templateFile(2), "plain text");
        } else if (damage == "table short") {
            test::writeFile(table(), sample.substr(0, 9089));
        } else if (damage == "table long") {
            test::writeFile(table(), sample + "x");
        } else if (damage == "variants empty") {
            // Keeps 17 records (5151 bytes) and fills the other 13 (3939 bytes) with zeros. The
            // total is still 9090, so the length check passes and the only thing left to report is
            // that variants 18 to 30 are empty.
            test::writeFile(table(), sample.substr(0, 17 * 303) + std::string(13 * 303, '\0'));
        } else if (damage == "table missing") {
            fs::remove(table());
        } else if (damage == "root unwritable" && test::kWindows) {
            // Only the parent is created as a folder; the output root itself then becomes a plain
            // file, which no document can be placed under.
            fs::create_directories(outputRoot().parent_path());
            test::writeFile(outputRoot(), "");
        } else if (damage == "root unwritable") {
            fs::create_directories(outputRoot());
            test::makeReadOnly(outputRoot());
        }
        // Taken after the damage, so that the comparison below sees only what check itself did.
        const auto before = snapshot(ws.root());
        Result result{};
        if (damage == "root unwritable" && !test::kWindows) {
            fs::permissions(table(), fs::perms::all);  // the generator opens it for writing
            // Root writes anywhere: the program runs as an ordinary user.
            const fs::path log = ws.root() / "output.log";
            // Created and opened to everyone beforehand, because the ordinary user the program
            // runs as may have no right to create a file in the test root.
            test::writeFile(log, "");
            fs::permissions(log, fs::perms::all);
            // This bypasses the fixture's run, so the exit code and the output have to be put into
            // the result by hand.
            result.code = test::runUnprivileged(
                [&] { return runtime::runAndWait(program(), {"check"}, ws.cwd(), log); });
            result.output = test::readFile(log);
        } else {
            result = run({"check"});
        }
        EXPECT_EQ(result.code, c.code) << result.output;
        for (const char* line : c.says)
            EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
        EXPECT_EQ(snapshot(ws.root()), before);
        // Repaired for the next case.
        if (fs::is_directory(outputRoot()))
            fs::permissions(outputRoot(), fs::perms::all, fs::perm_options::replace);
        // The folder's permissions are reset first, because an ordinary user cannot remove entries
        // from a directory that lacks write permission.
        fs::remove_all(ws.machine() / "drive_c");
        test::writeFile(table(), sample);
        // Both templates go before the copying, since copy_file without an overwrite option fails
        // on an existing target. Removing one that is already missing, as after the first case, is
        // no error.
        fs::remove(templateFile(1));
        fs::remove(templateFile(2));
        for (int n : {1, 2}) fs::copy_file(builtTemplate(n), templateFile(n));
        // Confirms that the repair worked, and ends the whole test if not, rather than letting the
        // next cases report damage they did not cause.
        ASSERT_EQ(test::readFile(templateFile(1)), template1);
    }
}

// Two refusals that must come before any writing: a group name that is not offered, and a failed
// check. Both end with code 1.
TEST_F(BatchProgram, MakeWritesNothingWhenAGroupIsNotOfferedOrAChecksFails) {
    // Group 2 is a valid choice, yet it is not made either: one unknown name refuses the whole
    // command, so the user never gets half of what was asked for.
    Result result = run({"make", "--group", groupName(2), "--group", "ВИ-99"});
    EXPECT_EQ(result.code, 1) << result.output;
    EXPECT_NE(result.output.find("the generator offers no group 'ВИ-99'"), std::string::npos)
        << result.output;
    // Even an empty output folder would show here. The second half of the test relies on this too,
    // as it looks for the same folder again.
    EXPECT_FALSE(fs::exists(ws.machine() / "drive_c"));

    fs::remove(templateFile(2));
    result = run({"make"});
    EXPECT_EQ(result.code, 1) << result.output;
    EXPECT_NE(result.output.find(") is missing"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(ws.machine() / "drive_c"));
}

TEST_F(BatchProgram, DryRunListsAndWritesNothing) {
    // A manifest named on the command line is found where the user started (the
    // launcher says where), not in the working folder; both names in Russian.
    const fs::path start = ws.root() / u8"Старт";
    fs::create_directory(start);
    test::setEnv("ORVENDA_START_DIR", shown(start));
    const Result result =
        run({"make", "--group", groupName(3), "--dry-run", "--manifest", "список.csv"});
    // Cleared straight after the run, before anything is checked, so that the start folder does
    // not carry over into later runs of this test process.
    test::unsetEnv("ORVENDA_START_DIR");
    EXPECT_EQ(result.code, 0) << result.output;
    // The newline in the search text ties the match to the end of a line, so a longer path that
    // merely begins with this one does not count.
    EXPECT_NE(result.output.find(shown(start / u8"список.csv") + "\n"), std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(start / u8"список.csv"));
    const std::vector<Cadet> cadets = CadetsOf(3);
    for (const Cadet& cadet : cadets) {
        const fs::path file = host(assignment_files::IndividualFile(3, cadet.place));
        EXPECT_NE(result.output.find(shown(file) + "\n"), std::string::npos) << file;
    }
    EXPECT_NE(result.output.find(shown(host(assignment_files::CommonFile(3)))), std::string::npos);
    EXPECT_FALSE(fs::exists(ws.machine() / "drive_c"));
}

// Makes one cadet's documents by calling the generator directly, then has the program make the
// whole group, and expects the same document text from both. The manifest is then checked field by
// field against what the generator's own functions return.
TEST_F(BatchProgram, DocumentsAreThePicksAndTheManifestSaysWhoGotWhat) {
    // A pick of the last cadet of group 1 in this process, for comparison.
    ole::installPlatformAutomation(ole::WordProcessor::BuiltIn);
    const std::vector<Cadet> cadets = CadetsOf(1);
    const Cadet& last = cadets.back();
    // The two calls below take no arguments: they work on the cadet selected here, so the
    // selection has to come first.
    numbering::SetCadetNumber(numbering::CadetNumber(1, last.place));
    individual_assignment::MakeIndividualAssignment();
    common_assignment::MakeCommonAssignment();
    const fs::path document = host(assignment_files::IndividualFile(1, last.place));
    const fs::path common = host(assignment_files::CommonFile(1));
    // Only the main document part is compared, which leaves out the package's other parts and the
    // details of how it was zipped.
    const std::string picked = test::zipPart(document, "word/document.xml");
    const std::string pickedCommon = test::zipPart(common, "word/document.xml");
    // Without this the program would find a common document already there and keep it, giving "0
    // made, 1 kept" below, and the comparison would read back the file made in this process.
    fs::remove_all(outputRoot());

    const Result result = run({"make", "--group", groupName(1)});
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_EQ(test::zipPart(document, "word/document.xml"), picked);
    EXPECT_EQ(test::zipPart(common, "word/document.xml"), pickedCommon);
    EXPECT_NE(result.output.find("Documents made: " + std::to_string(cadets.size()) + " of " +
                                 std::to_string(cadets.size())),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("Common documents: 1 made, 0 kept"), std::string::npos);
    // Goes through u8string to get UTF-8 on both systems; its char8_t elements are then copied one
    // by one, because that string type does not convert to std::string.
    const std::u8string folder = runtime::outputFolder().u8string();
    EXPECT_NE(
        result.output.find("Documents in: " + std::string(folder.begin(), folder.end()) + "\n"),
        std::string::npos)
        << result.output;

    const std::string bytes = test::readFile(outputRoot() / "manifest.csv");
    // Stops the test if the UTF-8 mark is missing, since the three bytes cut off below would then
    // be part of the first heading.
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    const auto rows = test::readCsv(bytes.substr(3), ';');
    // One row for the header and one for each cadet in roster order, which is why cadet k is
    // compared with row k + 1 below.
    ASSERT_EQ(rows.size(), cadets.size() + 1);
    // Local time with a numeric offset from UTC, such as +03:00; a bare time or a trailing Z does
    // not match.
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
    for (std::size_t k = 0; k < cadets.size(); ++k) {
        const Cadet& cadet = cadets[k];
        const std::vector<std::string>& row = rows[k + 1];
        // Has to hold before row[8] is read, because a shorter row would be indexed past its end.
        ASSERT_EQ(row.size(), 10u);
        // Drops the output root and the one separator after it, leaving a path of the form
        // group\surname.doc. Both strings are converted to UTF-8 before the length is taken, as a
        // Cyrillic letter is one byte in Windows-1251 and two in UTF-8.
        const std::string relative =
            cp1251::toUtf8(assignment_files::IndividualFile(1, cadet.place))
                .substr(cp1251::toUtf8(assignment_files::OutputRoot()).size() + 1);
        // The time cannot be known in advance, so row[8] is compared with itself here and only its
        // form is tested below. The last field is the error text, empty for a document that was
        // made.
        EXPECT_EQ(row, (std::vector<std::string>{groupName(1), std::to_string(cadet.place),
                                                 cp1251::toUtf8(cadet.surname),
                                                 cp1251::toUtf8(tapes::GetObjekt(cadet.place)),
                                                 cp1251::toUtf8(tapes::GetRegulator(cadet.place)),
                                                 cp1251::toUtf8(tapes::GetVelichiny(cadet.place)),
                                                 nagruzka::GroupLoad(1), relative, row[8], ""}));
        EXPECT_TRUE(std::regex_match(row[8], iso)) << row[8];
    }

    // Run again: the common document is kept, byte for byte.
    const std::string commonBytes = test::readFile(common);
    const Result again = run({"make", "--group", groupName(1)});
    EXPECT_EQ(again.code, 0) << again.output;
    EXPECT_NE(again.output.find("Common documents: 0 made, 1 kept"), std::string::npos)
        << again.output;
    EXPECT_EQ(test::readFile(common), commonBytes);
}

TEST_F(BatchProgram, ARefusedSaveFailsThatCadetAlone) {
    const std::vector<Cadet> cadets = CadetsOf(2);
    // The second cadet, so that a run which stopped at the failure would leave the later cadets
    // without documents and fail the loop below. It is a reference into the vector, which lets
    // that loop tell him apart by address.
    const Cadet& refused = cadets[1];
    // A folder in the way of his document.
    fs::create_directories(host(assignment_files::IndividualFile(2, refused.place)));

    const Result result = run({"make", "--group", groupName(2)});
    // Code 2 means the run went through but some document failed; code 1 is what the tests above
    // expect when nothing was made at all.
    EXPECT_EQ(result.code, 2) << result.output;
    const std::string who = "FAILED " + groupName(2) + ", place " + std::to_string(refused.place) +
                            ", " + cp1251::toUtf8(refused.surname) +
                            ": Cannot save the document as";
    EXPECT_NE(result.output.find(who), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Failures: 1"), std::string::npos) << result.output;
    for (const Cadet& cadet : cadets) {
        if (&cadet != &refused) {
            EXPECT_TRUE(
                fs::is_regular_file(host(assignment_files::IndividualFile(2, cadet.place))));
        }
    }
    EXPECT_TRUE(fs::is_regular_file(host(assignment_files::CommonFile(2))));
    // The header, everyone, and for him why his document is not there.
    const auto rows = test::readCsv(test::readFile(outputRoot() / "manifest.csv").substr(3), ';');
    ASSERT_EQ(rows.size(), cadets.size() + 1);
    int failed = 0;
    for (const auto& row : rows) {
        // The place alone identifies him because the manifest holds a single group.
        if (row[1] == std::to_string(refused.place)) {
            ++failed;
            EXPECT_NE(row[9].find("Cannot save the document as"), std::string::npos) << row[9];
        } else {
            // The header passes through this loop as well, and its last field is the column's
            // heading rather than an empty error.
            EXPECT_EQ(row[9], row[0] == "Группа" ? "Ошибка" : "");
        }
    }
    EXPECT_EQ(failed, 1);
}

TEST_F(BatchProgram, PdfsNeedLibreOfficeOnThePath) {
    // Copied into a string, because the pointer getenv returns may no longer be valid once the
    // variable is changed.
    const std::string path = std::getenv("PATH");
    // A folder that does not exist, so no LibreOffice can be found even on a machine that has one.
    test::setEnv("PATH", shown(ws.root() / "nowhere"));
    const Result result = run({"make", "--group", groupName(3), "--pdf"});
    test::setEnv("PATH", path);
    EXPECT_EQ(result.code, 1) << result.output;
    EXPECT_NE(result.output.find("--pdf needs LibreOffice"), std::string::npos) << result.output;
    // The missing converter is noticed before the first document, so the user is not left with a
    // set of documents and no PDFs.
    EXPECT_FALSE(fs::exists(ws.machine() / "drive_c"));
}

TEST_F(BatchProgram, CommandLineAnswers) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    // 64 is the answer to a command line that cannot be understood, an empty one included. Asking
    // for help or the version is a success.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: orvenda-batch check"},
        {{"--version"}, 0, "orvenda-batch (Orvenda) "},
        {{"make", "--colour"}, 64, "unknown option '--colour'"},
        {{}, 64, "Try 'orvenda-batch --help'."},
    };
    for (const Case& c : cases) {
        const Result result = run(c.args);
        EXPECT_EQ(result.code, c.code) << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }
    EXPECT_FALSE(fs::exists(ws.machine() / "drive_c"));
}

// What the batch says follows the user's language (English in the C locale); names,
// paths and numbers stay as they are.
TEST_F(BatchProgram, SpeaksTheUsersLanguage) {
    const std::string group = groupName(3);
    const std::size_t cadets = CadetsOf(3).size();
    struct Case {
        const char* locale;
        std::vector<std::string> args;
        int code;
        std::vector<std::string> says;
    };
    // Texts that span a line break also pin the order of the two lines. The quotation marks change
    // with the language, 'x' in English and «x» in Russian, while option names, group names and
    // paths do not.
    const Case cases[] = {
        {"C",
         {"make", "--colour"},
         64,
         {"orvenda-batch: unknown option '--colour'\nTry 'orvenda-batch --help'.\n"}},
        {"C",
         {"make", "--group", "ВИ-99"},
         1,
         {"orvenda-batch: the generator offers no group 'ВИ-99'\n", "\nNothing was written.\n"}},
        {"ru_RU.UTF-8",
         {"make", "--colour"},
         64,
         {"orvenda-batch: неизвестный параметр «--colour»\nПопробуйте «orvenda-batch --help».\n"}},
        {"ru_RU.UTF-8",
         {"--help"},
         0,
         {"Использование: orvenda-batch check [--roster ФАЙЛ]\n",
          "manifest.csv в c:\\Орвенда5-2006\\, который обновляют"}},
        {"ru_RU.UTF-8",
         {"make", "--group", "ВИ-99"},
         1,
         {"orvenda-batch: генератор не предлагает группы «ВИ-99»\n",
          "orvenda-batch: предлагаемые группы: " + groupName(1) + " ", "\nНичего не записано.\n"}},
        {"ru_RU.UTF-8",
         {"check"},
         1,
         {"ок   шаблон 1 (",
          "): открывается как документ: документ Word (.docx)\nок   шаблон 1 содержит все семь "
          "закладок\n",
          "СБОЙ файл таблицы (", "): отсутствует\nок   папка документов (",
          "): отсутствует, но может быть создана; make запишет около ",
          "ок   список (встроен в программу): предлагаемые группы " + groupName(1) + ", "}},
        {"ru_RU.UTF-8",
         {"make", "--group", group, "--dry-run"},
         0,
         {"Пробный прогон: курсантов — " + std::to_string(cadets) + "; ничего не записано.\n"}},
    };
    // Checks find no table file, so a check fails; a make has one.
    fs::rename(table(), ws.root() / "table");
    // Puts the table in the wanted state whatever the last case left. The old file is removed
    // first because copy_file would refuse to replace it.
    const auto putTable = [&](bool present) {
        fs::remove(table());
        if (present)
            fs::copy_file(ws.root() / "table", table());
    };
    for (const Case& c : cases) {
        // Every case here has at least one argument, so args[0] is there to read.
        putTable(c.args[0] == "make");
        const test::UserLanguage language(c.locale);
        const Result result = run(c.args);
        EXPECT_EQ(result.code, c.code) << c.locale << "\n" << result.output;
        for (const std::string& line : c.says)
            EXPECT_NE(result.output.find(line), std::string::npos)
                << c.locale << ": " << line << "\n"
                << result.output;
    }
    // Holds for all the cases together: refusals, help, a failed check and a dry run leave no
    // output folder behind.
    EXPECT_FALSE(fs::exists(ws.machine() / "drive_c"));

    // A make in Russian: the summary, and the documents as in any language.
    putTable(true);
    // Set before the run, so that the program starts with this language in its environment.
    const test::UserLanguage language("ru_RU.UTF-8");
    const Result result = run({"make", "--group", group});
    EXPECT_EQ(result.code, 0) << result.output;
    const std::string count = std::to_string(cadets);
    for (const std::string& line : {"Создано документов: " + count + " из " + count + "\n",
                                    std::string("Общие документы: создано 1, оставлено 0\n"),
                                    std::string("Сбоев: 0\n"), std::string("Список выдачи: ")})
        EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
    // The path comes from the generator's own naming function, so a file name that changed with
    // the language would not be found here.
    EXPECT_TRUE(fs::is_regular_file(host(assignment_files::CommonFile(3))));
}

}  // namespace
}  // namespace orv::batch
