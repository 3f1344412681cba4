// orvenda-word-server.exe behind real COM: registered in the test prefix as
// "Word.Application", started and attached to by ConnectWord, every member the suite
// calls crossing IDispatch (checked in the server's call log), the errors' texts, the
// registration in both registry views, and the generator's two documents made through it
// equal to those the Linux build makes from the same input.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/numbering.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"
#include "tests/reference/reference_input.h"
#include "tests/support/failing_calls.h"
#include "word_server_com_fixture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using ole::AutoObject;
using ole::OleError;
using test::cp;
using test::serverRunning;
using test::waitUntilGone;
using test::WordServerCom;

TEST_F(WordServerCom, ConnectStartsTheServerWhenNoneRunsAndThenAttachesToIt) {
    ASSERT_FALSE(serverRunning());
    {
        const AutoObject started = ole::ConnectWord();  // MK_E_UNAVAILABLE: created
        started.get("Documents").call("add");
        EXPECT_TRUE(serverRunning());
        // Attached to the same application: the document added above is its active one.
        const AutoObject attached = ole::ConnectWord();
        EXPECT_NO_THROW(attached.get("activedocument"));
    }
    EXPECT_TRUE(waitUntilGone());
}

TEST_F(WordServerCom, EveryCallCrossesWithTheFlagsOfItsKindAndCyrillicIntact) {
    {
        const AutoObject word = ole::ConnectWord();
        word.get("Documents").call("add");
        word.get("selection").get("FONT").put("size", 12);
        const AutoObject range = word.get("Selection").get("range");
        range.call("collapse", {0});
        range.call("insertafter", {cp("Иванов Ёжик, №5")});
        range.call("insertParagraphafter");
        range.call("converttotable", {std::string(",")});
        EXPECT_THROW(
            word.get("activeDocument").call("goto", {-1, 0, ole::Omitted{}, std::string("nomark")}),
            OleError);
        word.put("Visible", true);
        const fs::path saved = workspace.root() / "calls.docx";
        word.get("activedocument").call("saveas", {test::ansiPath(saved)});
        EXPECT_EQ(test::tables(saved).at(0).at(0),
                  (std::vector<std::string>{"Иванов Ёжик", " №5"}));
    }
    const std::vector<std::string> expected = {
        R"({"on":"application","kind":"get","member":"Documents","args":[],"flags":3,"named":[]})",
        R"({"on":"documents","kind":"call","member":"add","args":[],"flags":3,"named":[]})",
        R"({"on":"application","kind":"get","member":"selection","args":[],"flags":3,"named":[]})",
        R"({"on":"selection","kind":"get","member":"FONT","args":[],"flags":3,"named":[]})",
        R"({"on":"font","kind":"put","member":"size","args":[12],"flags":4,"named":[-3]})",
        R"({"on":"application","kind":"get","member":"Selection","args":[],"flags":3,"named":[]})",
        R"({"on":"selection","kind":"get","member":"range","args":[],"flags":3,"named":[]})",
        R"({"on":"range","kind":"call","member":"collapse","args":[0],"flags":3,"named":[]})",
        R"({"on":"range","kind":"call","member":"insertafter","args":["Иванов Ёжик, №5"],"flags":3,"named":[]})",
        R"({"on":"range","kind":"call","member":"insertParagraphafter","args":[],"flags":3,"named":[]})",
        R"({"on":"range","kind":"call","member":"converttotable","args":[","],"flags":3,"named":[]})",
        R"({"on":"application","kind":"get","member":"activeDocument","args":[],"flags":3,"named":[]})",
        R"({"on":"document","kind":"call","member":"goto","args":[-1,0,null,"nomark"],"flags":3,"named":[]})",
        R"({"on":"application","kind":"put","member":"Visible","args":[true],"flags":4,"named":[-3]})",
        R"({"on":"application","kind":"get","member":"activedocument","args":[],"flags":3,"named":[]})",
    };
    std::vector<std::string> logged = test::lines(test::readFile(log()));
    ASSERT_GE(logged.size(), expected.size());
    logged.resize(expected.size());  // the save's own line names a scratch path
    EXPECT_EQ(logged, expected);
}

// Each failure through COM and through the built-in server in this process.
TEST_F(WordServerCom, FailuresReadAsTheBuiltInServerWritesThem) {
    const std::string missingTemplate = cp("C:\\нет такой папки\\Орвенда 2006_1.DOc");
    const std::string refusedSave = cp("C:\\нет такой папки\\Петров.doc");
    const std::vector<test::FailingCall> cases = {
        {"unknown member", [](const AutoObject& w) { w.get("Frobnicate"); }},
        {"unknown member of a document",
         [](const AutoObject& w) { w.get("Documents").call("add").call("PrintOut"); }},
        {"no document open", [](const AutoObject& w) { w.get("activedocument"); }},
        {"missing template",
         [&](const AutoObject& w) { w.get("Documents").call("add", {missingTemplate}); }},
        {"refused save",
         [&](const AutoObject& w) {
             w.get("Documents").call("add").call("saveas", {refusedSave});
         }},
    };
    std::vector<std::string> throughCom;
    for (const test::FailingCall& c : cases) throughCom.push_back(test::failureText(c));
    ASSERT_TRUE(waitUntilGone());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A server of its own for each, as each case above had.
        test::InProcessWord builtin;
        ole::installComRuntime(&builtin);
        const std::string own = test::failureText(cases[i]);
        EXPECT_NE(own, "(no error)") << cases[i].what;
        EXPECT_EQ(throughCom[i], own) << cases[i].what;
    }
    EXPECT_EQ(throughCom[0], "Method 'Frobnicate' not supported by automation object");
    EXPECT_EQ(throughCom[1], "Method 'PrintOut' not supported by automation object");
    EXPECT_NE(throughCom[3].find(cp("Орвенда 2006_1.DOc")), std::string::npos)
        << cp1251::toUtf8(throughCom[3]);
}

TEST_F(WordServerCom, NamesMatchInAnyCase) {
    const AutoObject word = ole::ConnectWord();
    EXPECT_NO_THROW(word.get("dOCUMENTS").call("ADD"));
    EXPECT_NO_THROW(word.get("ACTIVEDOCUMENT"));
}

TEST_F(WordServerCom, AConnectWhileTheServerIsEndingWaitsForANewOne) {
    // The ending server refuses new clients for two seconds before it goes.
    test::setEnv("ORVENDA_WORD_SERVER_LINGER", "2000");
    ole::ConnectWord().get("Documents").call("add");
    const auto start = std::chrono::steady_clock::now();
    AutoObject word;
    ASSERT_NO_THROW(word = ole::ConnectWord());
    EXPECT_NO_THROW(word.get("Documents"));
    // It did meet the ending server: a fresh one came only after it had gone.
    EXPECT_THROW(word.get("activedocument"), OleError);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

TEST_F(WordServerCom, RegistersOnlyWhereNoWordProcessorIsAndRemovesOnlyItself) {
    test::ServerRun run = test::runServer(L"-UnregServer");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_NE(run.output.find("removed"), std::string::npos) << run.output;
    EXPECT_EQ(test::registeredClass(), L"");

    // A word processor registered for 64-bit programs, or for 32-bit ones only.
    const std::wstring progIdClass = test::kProgIdClassKey;
    const std::wstring ourClass = test::serverClassKey();
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        test::setForeignRegistration(true, view);
        run = test::runServer(L"-RegServer");
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_NE(run.output.find("already registered"), std::string::npos) << run.output;
        EXPECT_EQ(test::machineValue(progIdClass, view), test::kForeignClass) << view;
        for (const REGSAM either : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
            EXPECT_EQ(test::machineValue(ourClass, either), L"") << view << " " << either;
        run = test::runServer(L"-UnregServer");
        EXPECT_EQ(test::machineValue(progIdClass, view), test::kForeignClass) << run.output;
        test::setForeignRegistration(false, view);
    }

    run = test::runServer(L"-RegServer");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_NE(run.output.find("registered as \"Word.Application\""), std::string::npos)
        << run.output;
    EXPECT_EQ(test::registeredClass(), test::kServerClass);
}

TEST_F(WordServerCom, RegistersForSixtyFourAndThirtyTwoBitClientsAndRemovesFromBoth) {
    const std::wstring classKey = test::serverClassKey();
    fs::path program = test::utf8Path(ORVENDA_WORD_SERVER);
    const std::wstring server = L"\"" + program.make_preferred().wstring() + L"\"";
    const REGSAM views[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
    auto registration = [&](REGSAM view) {
        return std::vector<std::wstring>{test::machineValue(test::kProgIdClassKey, view),
                                         test::machineValue(classKey + L"\\LocalServer32", view),
                                         test::machineValue(classKey + L"\\ProgID", view)};
    };
    // Registered by SetUp.
    for (const REGSAM view : views) {
        const std::vector<std::wstring> found = registration(view);
        EXPECT_EQ(found[0], test::kServerClass) << view;
        // The same program, as the path was written down by it.
        EXPECT_EQ(_wcsicmp(found[1].c_str(), server.c_str()), 0) << view;
        EXPECT_EQ(found[2], L"Word.Application") << view;
    }
    const test::ServerRun run = test::runServer(L"-UnregServer");
    EXPECT_EQ(run.exitCode, 0u);
    for (const REGSAM view : views)
        EXPECT_EQ(registration(view), std::vector<std::wstring>(3)) << view;
    // Registered again for the end of the case, which removes it.
    EXPECT_EQ(test::runServer(L"-RegServer").exitCode, 0u);
}

// The generator's pick through COM, from the table and roster the Linux build's
// reference documents were made from.
class DocumentsThroughCom : public WordServerCom {
protected:
    void SetUp() override {
        WordServerCom::SetUp();
        program.put(test::utf8Path("_Задание/Орвенда 2006_1.DOc"),
                    test::utf8Path(ORVENDA_TEMPLATE_1));
        program.put(test::utf8Path("_Задание/Орвенда 2006_2.DOc"),
                    test::utf8Path(ORVENDA_TEMPLATE_2));
        reference::FillRoster();
        fs::create_directories(u8"_Задание");
        test::writeFile(u8"_Задание/zadan3.txt", reference::TableFile());
        tapes::LoadTable();
        fs::remove_all(group());
    }
    void TearDown() override {
        fs::remove_all(group());
        WordServerCom::TearDown();
    }
    void releaseWord() override {
        individual_assignment::ReleaseWord();
        common_assignment::ReleaseWord();
    }
    // c:\ is the machine folder's drive_c here, for the server as for the test.
    test::ProgramFolder program{workspace.root() / "program"};

    fs::path group() const {
        return workspace.machine() / "drive_c" / test::utf8Path("Орвенда5-2006") /
               test::utf8Path(reference::kGroupName);
    }
};

TEST_F(DocumentsThroughCom, EqualWhatTheLinuxBuildMakesToTheByte) {
    numbering::SetCadetNumber(reference::kCadetNumber);
    individual_assignment::MakeIndividualAssignment();
    common_assignment::MakeCommonAssignment();
    releaseWord();
    const fs::path individual = group() / test::utf8Path(std::string(reference::kSurname) + ".doc");
    const test::ZipEntries made = test::packageParts(individual, workspace.root());
    EXPECT_TRUE(test::SameParts(
        made, test::packageParts(test::referenceDocument("individual.docx"), workspace.root())));
    EXPECT_TRUE(test::SameParts(
        test::packageParts(group() / test::utf8Path("Общее Задание.doc"), workspace.root()),
        test::packageParts(test::referenceDocument("common.docx"), workspace.root())));
    // The reference does hold the cadet: the comparison is not one of two empty documents.
    bool surname = false;
    for (const auto& part : made)
        surname |= part.second.find(std::string(reference::kSurname)) != std::string::npos;
    EXPECT_TRUE(surname);
}

// The server cannot see the program go back to its user: it shows what a pick made once
// the calls stop, the saved files themselves.
TEST_F(DocumentsThroughCom, APickShowsItsSavedFilesOnceTheCallsStop) {
    const fs::path record = workspace.root() / "shown.txt";
    test::setEnv("ORVENDA_VIEWER", ORVENDA_VIEWER_RECORDER " " + record.string());
    numbering::SetCadetNumber(reference::kCadetNumber);
    individual_assignment::MakeIndividualAssignment();
    common_assignment::MakeCommonAssignment();
    std::vector<fs::path> shown;
    for (int i = 0; i < 200 && shown.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shown.clear();
        std::ifstream lines(record);
        for (std::string line; std::getline(lines, line);)
            shown.emplace_back(std::u8string(line.begin(), line.end()));
    }
    std::sort(shown.begin(), shown.end());
    std::vector<fs::path> saved{group() / test::utf8Path(std::string(reference::kSurname) + ".doc"),
                                group() / test::utf8Path("Общее Задание.doc")};
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(shown, saved);
}

}  // namespace
}  // namespace orv
