// The user's LibreOffice as "Word.Application", headless: every member the suite calls,
// with the same call log, documents and error texts as the built-in word processor;
// attaching to the running office and starting one; an office killed between two picks;
// an office that never answers; and how a program chooses its word processor.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "common/automation.h"
#include "common/cp1251.h"
#include "platform/automation/automation_builtin.h"
#include "platform/automation/automation_posix.h"
#include "platform/automation/platform_automation.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/operation_end.h"
#include "platform/runtime/paths.h"
#include "tests/support/docx_text.h"
#include "tests/support/failing_calls.h"
#include "tests/support/office_fixture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using ole::AutoObject;
using ole::OleError;
using test::cp;

// What a run of members made: its log lines and the document it saved.
struct Made {
    std::vector<std::string> log;
    std::vector<std::string> paragraphs;
    std::vector<test::Table> tables;
};

class OfficeWord : public test::OfficeTest {
protected:
    fs::path drive(const std::string& utf8) const {
        return workspace.machine() / "drive_c" / test::utf8Path(utf8);
    }

    // Every member the programs call, in the order the print-out calls them, and the
    // others the pick calls; on whichever object system is installed.
    Made everyMember(const std::string& name) {
        const fs::path log = workspace.root() / (name + ".log");
        test::setEnv("ORVENDA_WORD_LOG", log.string());
        fs::create_directories(drive("out"));
        {
            const AutoObject word = ole::ConnectWord();
            word.get("Documents").call("add");
            word.get("selection").get("FONT").put("size", 12);
            const AutoObject range = word.get("Selection").get("range");
            range.call("collapse", {0});
            range.call("insertafter", {cp("Иванов Ёжик, №5")});
            range.call("insertParagraphafter");
            range.call("insertafter", {cp("второй,ряд, длиннее")});
            range.call("insertParagraphafter");
            range.call("insertafter", {cp(",")});
            range.call("insertParagraphafter");
            range.call("converttotable", {std::string(",")});
            word.put("Visible", true);
            // A second document closed again: the first is the active one once more.
            word.get("Documents").call("add").call("Close", {0});
            word.get("activedocument").call("saveas", {cp("c:\\out\\calls.doc")});
        }
        test::unsetEnv("ORVENDA_WORD_LOG");
        const fs::path saved = drive("out/calls.doc");
        return {test::lines(test::readFile(log)), test::paragraphs(saved), test::tables(saved)};
    }
};

TEST_F(OfficeWord, EveryMemberLogsAndMakesWhatTheBuiltInWordProcessorDoes) {
    const Made office = everyMember("office");
    ole::BuiltinComRuntime builtin;
    ole::installComRuntime(&builtin);
    const Made own = everyMember("builtin");

    EXPECT_EQ(office.log, own.log);
    ASSERT_EQ(office.log.size(), 21u);
    EXPECT_EQ(office.log[4], R"({"on":"font","kind":"put","member":"size","args":[12]})");
    const test::Table expected = {
        {"Иванов Ёжик", " №5", ""}, {"второй", "ряд", " длиннее"}, {"", "", ""}};
    ASSERT_EQ(office.tables.size(), 1u);
    EXPECT_EQ(office.tables[0], expected);
    EXPECT_EQ(office.tables, own.tables);
    EXPECT_EQ(office.paragraphs, own.paragraphs);
}

TEST_F(OfficeWord, NamesMatchInAnyCase) {
    const AutoObject word = ole::ConnectWord();
    const AutoObject document = word.get("dOCUMENTS").call("ADD");
    const AutoObject range = word.get("SELECTION").get("RANGE");
    range.call("INSERTAFTER", {std::string("x")});
    EXPECT_NO_THROW(word.get("ACTIVEDOCUMENT"));
    EXPECT_NO_THROW(word.put("visible", true));
}

// Each failure through the office and through the built-in word processor.
TEST_F(OfficeWord, FailuresReadAsTheBuiltInWordProcessorWritesThem) {
    fs::create_directories(drive("out/folder.doc"));
    test::writeFile(drive("out/not a template.docx"), "PK\x03\x04 not a package at all");
    const auto add = [](const char* dos) {
        return [dos](const AutoObject& w) { w.get("Documents").call("add", {cp(dos)}); };
    };
    const auto saveAs = [](const char* dos) {
        return [dos](const AutoObject& w) {
            w.get("Documents").call("add").call("saveas", {cp(dos)});
        };
    };
    const std::vector<test::FailingCall> cases = {
        {"unknown member", [](const AutoObject& w) { w.get("Frobnicate"); }},
        {"unknown member of a document",
         [](const AutoObject& w) { w.get("Documents").call("add").call("PrintOut"); }},
        {"unknown member of a range",
         [](const AutoObject& w) {
             w.get("Documents").call("add");
             w.get("Selection").get("range").call("Delete");
         }},
        {"no document open", [](const AutoObject& w) { w.get("activedocument"); }},
        {"missing template", add("c:\\нет такой папки\\Орвенда 2006_1.DOc")},
        {"template is a folder", add("c:\\out")},
        {"missing bookmark",
         [](const AutoObject& w) {
             w.get("Documents").call("add");
             w.get("activeDocument").call("goto", {-1, 0, ole::Omitted{}, cp("нет")});
         }},
        {"goto without a bookmark",
         [](const AutoObject& w) { w.get("Documents").call("add").call("goto", {1}); }},
        {"font size out of range",
         [](const AutoObject& w) {
             w.get("Documents").call("add");
             w.get("selection").get("FONT").put("size", 0);
         }},
        {"too many arguments",
         [](const AutoObject& w) {
             w.get("Documents").call("add", {1, 2});
         }},
        {"save into a missing folder", saveAs("c:\\нет такой папки\\Петров.doc")},
        {"save over a folder", saveAs("c:\\out\\folder.doc")},
    };
    // In English and in the user's language, through the same catalogs.
    std::vector<std::string> throughOffice;
    for (const char* locale : {"C.UTF-8", "ru_RU.UTF-8"}) {
        SCOPED_TRACE(locale);
        const test::UserLanguage language(locale);
        std::vector<std::string> office;
        for (const test::FailingCall& c : cases) {
            installOffice();  // as each program's operation binds anew
            office.push_back(cp1251::toUtf8(test::failureText(c)));
        }
        for (std::size_t i = 0; i < cases.size(); ++i) {
            ole::BuiltinComRuntime builtin;
            ole::installComRuntime(&builtin);
            const std::string own = cp1251::toUtf8(test::failureText(cases[i]));
            EXPECT_NE(own, "(no error)") << cases[i].what;
            EXPECT_EQ(office[i], own) << cases[i].what;
        }
        if (throughOffice.empty())
            throughOffice = office;
        else
            EXPECT_NE(office[3], throughOffice[3]) << "the same text in both languages";
    }
    EXPECT_EQ(throughOffice[0], "Method 'Frobnicate' not supported by automation object");
    EXPECT_EQ(throughOffice[4].rfind("Cannot open the template \"", 0), 0u) << throughOffice[4];
    EXPECT_NE(throughOffice[4].find("Орвенда 2006_1.DOc\": the file does not exist."),
              std::string::npos)
        << throughOffice[4];
}

TEST_F(OfficeWord, AReadOnlyFileIsNotSavedOver) {
    fs::create_directories(drive("out"));
    test::writeFile(drive("out/kept.doc"), "kept");
    const int code = test::runUnprivileged([&] {
        // The unprivileged user's own office, in the workspace's machine folder.
        test::setEnv("HOME", workspace.root().string());
        const office::Connection own = ole::officeConnection();
        ole::OfficeComRuntime runtime(test::officeBackend(), own);
        ole::installComRuntime(&runtime);
        int result = 1;
        try {
            ole::ConnectWord()
                .get("Documents")
                .call("add")
                .call("saveas", {cp("c:\\out\\kept.doc")});
        } catch (const OleError& error) {
            result = std::string(error.what()).ends_with(": the file is read-only.") ? 0 : 2;
            if (result != 0)
                std::fprintf(stderr, "%s\n", error.what());
        }
        ole::installComRuntime(nullptr);
        test::killOffice(own);
        return result;
    });
    // Unprivileged, the file (root's, mode 644) is read-only to the case.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(test::readFile(drive("out/kept.doc")), "kept");
}

TEST_F(OfficeWord, SavingAgainUnderANameReplacesTheFileButNotTheUsersChanges) {
    fs::create_directories(drive("out"));
    const AutoObject word = ole::ConnectWord();
    const auto made = [&](const char* text, const char* dos) {
        const AutoObject document = word.get("Documents").call("add");
        word.get("Selection").get("range").call("insertafter", {cp(text)});
        document.call("saveas", {cp(dos)});
        return document;
    };
    // Picking the same cadet again: the earlier document, unchanged since, lets go of
    // the file.
    const AutoObject first = made("первый", "c:\\out\\same.doc");
    made("второй", "c:\\out\\same.doc");
    EXPECT_EQ(test::paragraphs(drive("out/same.doc")).at(0), "второй");
    EXPECT_THROW(first.call("saveas", {cp("c:\\out\\other.doc")}), OleError);

    // One the user has changed since stays open and keeps its file.
    made("свой", "c:\\out\\kept.doc");
    word.get("Selection").get("range").call("insertafter", {cp(" и правка")});
    try {
        made("чужой", "c:\\out\\kept.doc");
        ADD_FAILURE() << "saved over a changed document";
    } catch (const OleError& error) {
        EXPECT_NE(std::string(error.what()).find("changes not saved"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(test::paragraphs(drive("out/kept.doc")).at(0), "свой");
}

// Documents made visible on a display while the office has no user interface to show
// them in (LibreOffice built without one).
class OfficeWithoutWindows : public OfficeWord {
protected:
    OfficeWithoutWindows() {
        ole::ConnectWord();  // the test program's office running, as it was started
        office::Connection onDisplay = connection;
        onDisplay.headless = false;
        runtime = std::make_unique<ole::OfficeComRuntime>(test::officeBackend(), onDisplay, false);
        ole::installComRuntime(runtime.get());
        fs::create_directories(drive("out"));
    }

    // A pick's order: made, shown, then saved, in one operation.
    void savedDocument(const char* dos) {
        const AutoObject word = ole::ConnectWord();
        const AutoObject document = word.get("Documents").call("add");
        word.get("Selection").get("range").call("insertafter", {std::string("saved")});
        word.put("Visible", true);
        document.call("saveas", {cp(dos)});
    }

    runtime::BoxRecorder boxes;
};

TEST_F(OfficeWithoutWindows, TheUserIsToldOnceAfterTheSaveAndAnUnsavedDocumentIsKept) {
    savedDocument("c:\\out\\shown.doc");
    EXPECT_TRUE(boxes.boxes().empty());
    runtime::endOperation();

    ASSERT_EQ(boxes.boxes().size(), 1u);
    const runtime::ShownBox box = boxes.boxes()[0];
    EXPECT_EQ(box.icon, runtime::BoxIcon::Information);
    EXPECT_EQ(box.text,
              cp1251::fromUtf8("The document is saved as\n" + drive("out/shown.doc").string() +
                               "\nbut nothing on this computer can show it. To see "
                               "and edit the documents, install LibreOffice Writer "
                               "(the Debian package libreoffice-writer)."));
    EXPECT_EQ(test::paragraphs(drive("out/shown.doc")).at(0), "saved");

    // A print-out, never saved: a copy where the documents go; the user was told already.
    {
        const AutoObject word = ole::ConnectWord();
        word.get("Documents").call("add");
        word.get("Selection").get("range").call("insertafter", {std::string("printed")});
        word.put("Visible", true);
    }
    runtime::endOperation();
    EXPECT_EQ(boxes.boxes().size(), 1u);
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(runtime::outputFolder()))
        kept.push_back(test::paragraphs(entry.path()).at(0));
    EXPECT_EQ(kept, std::vector<std::string>{"printed"});
}

TEST_F(OfficeWithoutWindows, TheUserIsToldInHisLanguage) {
    const test::UserLanguage language("ru_RU.UTF-8");
    savedDocument("c:\\out\\shown.doc");
    runtime::endOperation();

    ASSERT_EQ(boxes.boxes().size(), 1u);
    const std::string text = cp1251::toUtf8(boxes.boxes()[0].text);
    EXPECT_TRUE(
        text.starts_with("Документ сохранён как\n" + drive("out/shown.doc").string() + "\n"))
        << text;
    EXPECT_NE(text.find("libreoffice-writer"), std::string::npos) << text;
    EXPECT_EQ(text.find("install"), std::string::npos) << text;
}

// Without a display nothing is to be shown, and nothing is said.
TEST_F(OfficeWord, WithoutADisplayNothingIsShownAndNothingSaid) {
    runtime = std::make_unique<ole::OfficeComRuntime>(test::officeBackend(), connection, false);
    ole::installComRuntime(runtime.get());
    runtime::BoxRecorder boxes;
    ole::ConnectWord().get("Documents").call("add");
    ole::ConnectWord().put("Visible", true);
    runtime::endOperation();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_FALSE(fs::exists(runtime::outputFolder()));
}

TEST_F(OfficeWord, AttachesToTheRunningOfficeAndStartsOneWhenNoneAnswers) {
    ole::ConnectWord().get("Documents").call("add");  // running from here on
    const std::string word = std::string(ole::kWordClassId);
    {
        // Another program of the suite attaches to it.
        installOffice();
        ole::DispatchPtr running;
        EXPECT_EQ(ole::comRuntime().getActiveObject(word, running), 0);
        EXPECT_TRUE(running);
    }
    ASSERT_TRUE(test::killOffice());
    installOffice();
    ole::DispatchPtr none;
    EXPECT_EQ(ole::comRuntime().getActiveObject(word, none), ole::MK_E_UNAVAILABLE);
    // ConnectWord starts one.
    EXPECT_NO_THROW(ole::ConnectWord().get("Documents").call("add"));
    EXPECT_FALSE(test::officeProcesses().empty());
}

TEST_F(OfficeWord, AnOfficeEndedBetweenTwoPicksIsStartedAgainForTheNext) {
    fs::create_directories(drive("out"));
    const AutoObject word = ole::ConnectWord();
    word.get("Documents").call("add");
    const AutoObject range = word.get("Selection").get("range");
    range.call("insertafter", {cp("первый")});
    word.get("activedocument").call("saveas", {cp("c:\\out\\first.doc")});

    ASSERT_TRUE(test::killOffice());
    // What the program still holds from the first pick fails plainly.
    try {
        range.call("insertafter", {cp("потерян")});
        ADD_FAILURE() << "the ended office took the text";
    } catch (const OleError& error) {
        EXPECT_NE(std::string(error.what()).find("has ended"), std::string::npos) << error.what();
    }
    // The next pick binds anew and gets a new office.
    const AutoObject again = ole::ConnectWord();
    again.get("Documents").call("add");
    again.get("Selection").get("range").call("insertafter", {cp("второй")});
    again.get("activedocument").call("saveas", {cp("c:\\out\\second.doc")});
    EXPECT_EQ(test::paragraphs(drive("out/first.doc")).at(0), "первый");
    EXPECT_EQ(test::paragraphs(drive("out/second.doc")).at(0), "второй");
}

// The bridge's write to a pipe whose office has just ended, before its reader has seen
// the end: an error for the caller, not a signal that ends the program.
TEST_F(OfficeWord, AWriteToAnOfficeThatHasJustEndedIsAnErrorNotTheProgramsEnd) {
    ole::ConnectWord().get("Documents").call("add");
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ::close(ends[1]);
    errno = 0;
    EXPECT_EQ(::send(ends[0], "x", 1, 0), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[0]);
}

TEST_F(OfficeWord, AProgramEndingWhileItHoldsTheOfficesObjectsEndsCleanly) {
    // A program of its own (the test program run again for this case alone), holding its
    // objects at module level as the programs do until they end.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static AutoObject document;
            static AutoObject range;
            document = ole::ConnectWord().get("Documents").call("add");
            range = ole::ConnectWord().get("Selection").get("range");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(OfficeWord, AnOfficeThatNeverAnswersIsEndedWithAClearError) {
    // A stand-in office that starts and never listens.
    const fs::path pidFile = workspace.root() / "silent.pid";
    const fs::path silent = workspace.root() / "silent-office";
    test::writeFile(silent, "#!/bin/sh\necho $$ > '" + pidFile.string() + "'\nexec sleep 60\n");
    fs::permissions(silent, fs::perms::owner_all);
    office::Connection silentOffice = connection;
    silentOffice.pipe += "-silent";
    silentOffice.program = silent;
    silentOffice.answerWithin = std::chrono::milliseconds(1500);
    try {
        test::officeBackend().start(silentOffice);
        ADD_FAILURE() << "a silent office answered";
    } catch (const office::OfficeError& error) {
        EXPECT_STREQ(error.what(), "the office did not answer within 1 seconds");
    }
    const pid_t pid = static_cast<pid_t>(std::stol(test::readFile(pidFile)));
    EXPECT_NE(::kill(pid, 0), 0) << "the silent office is still running";

    // A program connecting to it says so in the user's language.
    const test::UserLanguage language("ru_RU.UTF-8");
    ole::OfficeComRuntime silentRuntime(test::officeBackend(), silentOffice);
    ole::installComRuntime(&silentRuntime);
    try {
        ole::ConnectWord();
        ADD_FAILURE() << "connected to a silent office";
    } catch (const OleError& error) {
        EXPECT_EQ(cp1251::toUtf8(error.what()),
                  "Не удаётся запустить текстовый процессор LibreOffice: офисный пакет не "
                  "ответил за 1 с.");
    }
}

TEST(WordChoice, FollowsTheSettingThenTheMachine) {
    using ole::WordChoice;
    using ole::WordProcessor;
    struct Case {
        const char* setting;
        WordProcessor wanted;
        bool officeScreen;
        bool display;
        WordChoice chosen;
    };
    const Case cases[] = {
        {"", WordProcessor::Preferred, true, true, WordChoice::LibreOffice},
        {"", WordProcessor::Preferred, true, false, WordChoice::BuiltIn},
        {"", WordProcessor::Preferred, false, true, WordChoice::BuiltIn},
        {"", WordProcessor::BuiltIn, true, true, WordChoice::BuiltIn},
        {"libreoffice", WordProcessor::BuiltIn, false, false, WordChoice::LibreOffice},
        {"builtin", WordProcessor::Preferred, true, true, WordChoice::BuiltIn},
        {"absent", WordProcessor::Preferred, true, true, WordChoice::Absent},
        {"word", WordProcessor::Preferred, true, true, WordChoice::LibreOffice},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ole::chooseWord(c.setting, c.wanted, c.officeScreen, c.display), c.chosen)
            << c.setting << " " << c.officeScreen << c.display;
    }
}

TEST(WordChoice, WithoutThePluginTheBuiltInWordProcessorServesAndSaysSoOnce) {
    std::string why;
    EXPECT_EQ(ole::loadOfficePlugin("/nonexistent/liborvenda-libreoffice.so", why), nullptr);
    EXPECT_NE(why.find("liborvenda-libreoffice.so"), std::string::npos) << why;
    EXPECT_NE(ole::loadOfficePlugin(ORVENDA_OFFICE_PLUGIN, why), nullptr) << why;

    // Beside the test program there is no plugin.
    test::setEnv("ORVENDA_WORD", "libreoffice");
    ::testing::internal::CaptureStderr();
    ole::installPlatformAutomation();
    const std::string said = ::testing::internal::GetCapturedStderr();
    test::unsetEnv("ORVENDA_WORD");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("the built-in word processor makes the documents"), std::string::npos)
        << said;
    const AutoObject word = ole::ConnectWord();
    EXPECT_NO_THROW(word.get("Documents").call("add"));
}

}  // namespace
}  // namespace orv
