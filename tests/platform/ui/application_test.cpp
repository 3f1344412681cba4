/*
 * Checks the application object: its title, its message loop, the creation of forms and what
 * happens to exceptions that leave an event handler. Run and ShowModal block until something ends
 * them, so each test queues its actions with driver::Later before the blocking call, and they run
 * inside its loop. Boxes are caught by a BoxRecorder that must be alive when the handler throws,
 * except in the one test that looks at a real box window.
 */
#include <csignal>
#include <cstdlib>
#include <optional>
#include <vector>

#include <stdexcept>

#include "common/cp1251.h"
#include "common/io_error.h"
#include "platform/runtime/message_box.h"
#include "platform/ui/buttons.h"
#include "tests/support/boxes.h"
#include "tests/support/test_support.h"
#include "ui_fixture.h"

namespace orv::ui::test {
namespace {

// The last byte is compared with the period, 0x2E: a minus, 0x2D, stays as it is and a slash,
// 0x2F, gets one. The comparison has to be unsigned, since a Cyrillic letter such as 0xE0 would be
// negative as a signed char and sort before the period. An empty message has no last character and
// stays empty.
TEST(ExceptionMessageText, AppendsAPeriodWhenTheLastCharacterSortsAfterIt) {
    const struct {
        std::string message;
        std::string shown;
    } cases[] = {
        {"File not found", "File not found."},
        {"Done.", "Done."},
        {"", ""},
        {"trailing blank ", "trailing blank "},
        {"Wrong!", "Wrong!"},  // '!' sorts before '.'
        {"(in brackets)", "(in brackets)"},
        {"a-", "a-"},         // '-' is just before '.'
        {"path/", "path/."},  // '/' is just after '.'
        {"error 53", "error 53."},
        {"key:", "key:."},
        {cp1251::fromUtf8("Ошибка"), cp1251::fromUtf8("Ошибка.")},  // high bytes sort after
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExceptionMessageText(c.message), c.shown) << c.message;
    }
}

class ApplicationTest : public UiTest {};

TEST_F(ApplicationTest, TitleIsTheProgramFileName) {
    EXPECT_EQ(app.Title(), "ui_tests");
}

TEST_F(ApplicationTest, TerminationSignalEndsTheMessageLoopAndTheModalRuns) {
    // Without its handler SIGTERM would end this test program at once.
    app.CreateForm<Form>("Form1");  // the main window
    auto* dialog = app.CreateForm<Form>("Form2");
    TModalResult result = mrNone;
    // The outer action starts the modal run from within Run's loop, and the inner one raises the
    // signal once that modal loop is turning. Two nested loops are therefore open, and both must
    // end for Run to return.
    driver::Later([&] {
        driver::Later([] { std::raise(SIGTERM); });
        result = dialog->ShowModal();
    });
    app.Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(ApplicationTest, ExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    auto* form = app.CreateForm<Form>("Form1");
    auto* button = new Button(form, "Button1");
    button->SetBounds(8, 8, 75, 25);
    int started = 0;
    int finished = 0;
    button->OnClick = [&] {
        ++started;
        throw IoError(2, "File not found");
        ++finished;  // the rest of the handler is skipped
    };
    form->Show();
    runtime::BoxRecorder boxes;
    driver::Click(button, {37, 12});
    // The second click shows that the first exception did no lasting harm: the handler starts
    // again, and a second, equal box appears.
    driver::Click(button, {37, 12});
    const runtime::ShownBox shown{"ui_tests", "File not found.", runtime::BoxIcon::Stop};
    EXPECT_EQ(boxes.boxes(), (std::vector<runtime::ShownBox>{shown, shown}));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(form->Visible());
}

TEST_F(ApplicationTest, AWindows1251MessageIsShownAsItIs) {
    runtime::BoxRecorder boxes;
    // The message is already in Windows-1251 and must reach the box byte for byte, with only the
    // period added. Converting it again would spoil the letters.
    CallEvent([] { throw std::runtime_error(cp1251::fromUtf8("Нет файла")); });
    EXPECT_EQ(boxes.boxes(),
              (std::vector<runtime::ShownBox>{
                  {"ui_tests", cp1251::fromUtf8("Нет файла."), runtime::BoxIcon::Stop}}));
}

TEST_F(ApplicationTest, RunTimeBoxesAreShownAsMessageBoxWindows) {
    // Without the standard-error switch a box is a real window: look at it, answer it.
    const char* set = std::getenv("ORVENDA_MESSAGE_BOXES");
    // The value is copied because the pointer from getenv may no longer be valid once the
    // environment changes. After that, set is only compared with null, to tell an unset variable
    // from an empty one.
    const std::string previous = set != nullptr ? set : "";
    orv::test::unsetEnv("ORVENDA_MESSAGE_BOXES");
    std::optional<driver::ShownBox> shown;
    // The callback has to be in place before the box opens, as showMessageBox returns only after
    // the box has been answered. It keeps what it saw for the checks below.
    driver::WhenModal([&](const std::optional<driver::ShownBox>& box) {
        shown = box;
        driver::AnswerBox();
    });
    runtime::showMessageBox("ui_tests", cp1251::fromUtf8("Нет файла."), runtime::BoxIcon::Stop);
    if (set != nullptr)
        orv::test::setEnv("ORVENDA_MESSAGE_BOXES", previous);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->caption, "ui_tests");
    EXPECT_EQ(shown->text, cp1251::fromUtf8("Нет файла."));
    EXPECT_TRUE(shown->stopIcon);
    EXPECT_TRUE(shown->okButtonOnly);
}

TEST_F(ApplicationTest, FirstFormCreatedIsTheMainWindowAndOnCreateRunsAtCreation) {
    struct Created : Form {
        explicit Created(std::string* trace) : Form("Created") {
            // The handler is assigned in the constructor's body, so the trace can fill only if
            // CreateForm raises OnCreate after the constructor has finished.
            OnCreate = [this, trace] { *trace += Name() + ";"; };
        }
    };
    std::string trace;
    auto* first = app.CreateForm<Created>(&trace);
    auto* second = app.CreateForm<Created>(&trace);
    EXPECT_EQ(trace, "Created;Created;");
    EXPECT_EQ(app.MainForm(), first);
    EXPECT_NE(app.MainForm(), second);
    EXPECT_FALSE(first->Visible());
    EXPECT_FALSE(second->Visible());
}

TEST_F(ApplicationTest, ExceptionInOnCreateIsShownAndTheFormStillExists) {
    struct Failing : Form {
        bool rest = false;
        Failing() : Form("Failing") {
            OnCreate = [this] {
                throw std::runtime_error("Cannot open file");
                rest = true;
            };
        }
    };
    runtime::BoxRecorder boxes;
    // The exception stays inside the event call: CreateForm still returns the form, and only the
    // rest of the handler is lost, so the flag remains false.
    Failing* form = app.CreateForm<Failing>();
    EXPECT_EQ(boxes.boxes(), (std::vector<runtime::ShownBox>{
                                 {"ui_tests", "Cannot open file.", runtime::BoxIcon::Stop}}));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->rest);
}

TEST_F(ApplicationTest, RunShowsTheMainWindowUntilItCloses) {
    auto* main = app.CreateForm<Form>("MainForm");
    bool shownDuringRun = false;
    // Queued before Run, this runs in its loop when the window is already shown. Without the
    // Close, Run would not return.
    driver::Later([&] {
        shownDuringRun = main->Visible();
        main->Close();
    });
    app.Run();
    EXPECT_TRUE(shownDuringRun);
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(main->Visible());
}

TEST_F(ApplicationTest, ClosingTheMainWindowEndsOpenModalRunsWithCancel) {
    auto* main = app.CreateForm<Form>("MainForm");
    auto* dialog = app.CreateForm<Form>("Dialog");
    TModalResult result = mrNone;
    // The form is activated when Run shows it. The first action then opens the dialog, and the
    // second, delayed by 20, closes the main window from inside the dialog's modal loop.
    main->OnActivate = [&] {
        driver::Later([&] { result = dialog->ShowModal(); });
        driver::Later([&] { main->Close(); }, 20);
    };
    app.Run();
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(dialog->Visible());
}

}  // namespace
}  // namespace orv::ui::test
