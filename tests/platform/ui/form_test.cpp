/*
 * Drives forms and their controls through activation, modal runs, closing, placement on the
 * screen, mouse clicks and context menus. The forms are created through the fixture's app, and
 * controls are given their parent when constructed; the tests never delete either. ShowModal
 * returns only when the modal run is over, so whatever must happen during the run is queued with
 * driver::Later beforehand. Placement checks compare Top() and Left(), the position asked for or
 * computed, with ScreenBounds(), where the window really lies once it is kept inside the work
 * area.
 */
#include "platform/ui/actions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/string_grid.h"
#include "ui_fixture.h"

namespace orv::ui::test {
namespace {

class FormTest : public UiTest {};

TEST_F(FormTest, ActivateFiresOnFirstShowAndOnReturnFromAModalChild) {
    auto* main = app.CreateForm<Form>("MainForm");
    auto* child = app.CreateForm<Form>("Child");
    int mainActivations = 0;
    int childActivations = 0;
    main->OnActivate = [&] { ++mainActivations; };
    child->OnActivate = [&] { ++childActivations; };

    main->Show();
    EXPECT_EQ(mainActivations, 1);
    main->Show();  // already the active form
    EXPECT_EQ(mainActivations, 1);

    // Starts at -1 so that a callback that never ran cannot be mistaken for one that saw no
    // activation.
    int childActivationsWhileModal = -1;
    driver::Later([&] {
        childActivationsWhileModal = childActivations;
        // No result has been set, so closing ends the run with mrCancel.
        child->Close();
    });
    EXPECT_EQ(child->ShowModal(), mrCancel);
    EXPECT_EQ(childActivationsWhileModal, 1);
    EXPECT_EQ(mainActivations, 2);  // the modal child closed
    EXPECT_EQ(childActivations, 1);
    EXPECT_EQ(app.ActiveForm(), main);
}

TEST_F(FormTest, HiddenFormIsActivatedAgainWhenShownAgain) {
    auto* form = app.CreateForm<Form>("Splash");
    auto* next = app.CreateForm<Form>("Next");
    int activations = 0;
    form->OnActivate = [&] { ++activations; };
    form->Show();
    form->Hide();  // hides itself and runs the next window modally
    driver::Later([&] { next->Close(); });
    next->ShowModal();
    EXPECT_EQ(activations, 1);  // a hidden form is not activated by the modal end
    form->Show();
    EXPECT_EQ(activations, 2);
}

TEST_F(FormTest, ShowModalReturnsTheResultSetByAHandler) {
    auto* dialog = app.CreateForm<Form>("Dialog");
    auto* ok = new Button(dialog, "Button1");
    ok->SetBounds(8, 8, 75, 25);
    // Setting a result is enough to end the run: the form is hidden without a call to Close.
    ok->OnClick = [&] { dialog->SetModalResult(mrOk); };
    // The point counts from the button's own corner: {37, 12} is the middle of its 75 by 25
    // pixels.
    driver::Later([&] { driver::Click(ok, {37, 12}); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(dialog->Visible());
}

// A form has to be hidden before it can run modally; on a visible one ShowModal throws.
TEST_F(FormTest, ShowModalOfAVisibleFormFails) {
    auto* form = app.CreateForm<Form>("Form1");
    form->Show();
    EXPECT_THROW(form->ShowModal(), std::runtime_error);
}

TEST_F(FormTest, AHiddenFormRunsModallyFromInsideAnotherModalRun) {
    // The selection window runs modally, hides, and runs the print-gain window modally.
    auto* selection = app.CreateForm<Form>("R_vibForm");
    auto* gain = app.CreateForm<Form>("PechNacForm");
    // Stays mrNone unless the inner run returns, so the last check also shows that the callback
    // got that far.
    TModalResult inner = mrNone;
    driver::Later([&] {
        // Hiding must not end the outer run, whose result is set only after the inner run has
        // returned and the form is visible again.
        selection->Hide();
        // Queued from inside the outer callback, which itself waits in the next ShowModal until
        // this step ends the inner run.
        driver::Later([&] { gain->SetModalResult(mrOk); });
        inner = gain->ShowModal();
        selection->Show();
        selection->SetModalResult(mrCancel);
    });
    EXPECT_EQ(selection->ShowModal(), mrCancel);
    EXPECT_EQ(inner, mrOk);
}

TEST_F(FormTest, ClosingByTheTitleBarEndsAModalRunWithCancel) {
    auto* dialog = app.CreateForm<Form>("PechNacForm");
    // Closing from outside the program gives the same result as Close(): mrCancel.
    driver::Later([&] { driver::CloseByWindowSystem(dialog); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(FormTest, CloseKindBitBtnEndsAModalFormWithCancel) {
    auto* dialog = app.CreateForm<Form>("R_vibForm");
    auto* close = new BitBtn(dialog, "BitBtn1");
    // The kind supplies both the caption and the closing; the button has no OnClick handler.
    close->SetKind(bkClose);
    close->SetBounds(232, 16, 65, 25);
    EXPECT_EQ(close->Caption(), "&Close");
    driver::Later([&] { driver::Click(close, {32, 12}); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);

    // From the keyboard too: Enter on the focused button.
    driver::Later([&] {
        // The key needs the focus on the button, and the focus can be set only while the form is
        // showing, hence inside the run.
        close->SetFocus();
        driver::PressKey(close, driver::Key::Enter);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(FormTest, CloseKindBitBtnWithAnActionClosesWithoutExecutingIt) {
    auto* form = app.CreateForm<Form>("Pelvora2006Form");
    auto* list = new ActionList(form, "ActionList1");
    auto* action = new Action(list, "Action3");
    action->SetCaption("On exit");
    int executed = 0;
    action->OnExecute = [&] { ++executed; };
    auto* close = new BitBtn(form, "BitBtn1");
    close->SetBounds(8, 8, 75, 25);
    // The action comes first, so the button already has the caption "On exit" when the kind is
    // set, and SetKind must not replace it with "&Close".
    close->SetAction(action);
    close->SetKind(bkClose);
    EXPECT_EQ(close->Caption(), "On exit");
    form->Show();
    driver::Click(close, {37, 12});
    // The kind decides what a click does: the form closes and the action's handler is not called.
    EXPECT_EQ(executed, 0);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(app.Terminated());  // it was the main window
}

TEST_F(FormTest, ScreenCentringUsesIntegerDivisionOfOuterSizes) {
    auto* borderless = app.CreateForm<Form>("R_vibForm");
    borderless->SetBorderStyle(bsNone);
    borderless->SetClientSize(707, 299);
    borderless->SetPosition(poScreenCenter);
    borderless->Show();
    // Without a border the outer size equals the client size, so 707 and 299 enter the formula
    // unchanged.
    EXPECT_EQ(borderless->Left(), (Screen::Width() - 707) / 2);
    EXPECT_EQ(borderless->Top(), (Screen::Height() - 299) / 2);

    // Taller than the screen: the negative half rounds toward zero.
    auto* tall = app.CreateForm<Form>("cursantForm");
    tall->SetBorderStyle(bsNone);
    tall->SetClientSize(536, Screen::Height() + 295);
    tall->SetPosition(poScreenCenter);
    tall->Show();
    // The screen's height cancels out: H - (H + 295) is -295, and integer division by 2 gives
    // -147, not -148. Top() keeps this value although the window is shown lower.
    EXPECT_EQ(tall->Top(), -147);
    // On the screen it starts at the top of the work area, at its own size.
    EXPECT_EQ(tall->ScreenBounds().top, Screen::WorkArea(tall->ScreenBounds()).top);
    EXPECT_EQ(tall->ScreenBounds().height, Screen::Height() + 295);

    // A framed window counts its inner border and, before the window system has shown
    // it, the classic dialog frame (3 pixels around, 19 of caption).
    auto* framed = app.CreateForm<Form>("Framed");
    framed->SetBorderStyle(bsDialog);
    framed->SetBorderWidth(10);
    framed->SetClientSize(693, 503);
    framed->SetPosition(poScreenCenter);
    // 20 is the inner border of 10 on both sides and 6 the frame of 3 on both sides. In the
    // height, 25 is the caption of 19 plus the same 6. The outer size is therefore 719 by 548,
    // which the centring below uses.
    EXPECT_EQ(framed->Width(), 693 + 20 + 6);
    EXPECT_EQ(framed->Height(), 503 + 20 + 25);
    framed->Show();
    EXPECT_EQ(framed->Left(), (Screen::Width() - 719) / 2);
    EXPECT_EQ(framed->Top(), (Screen::Height() - 548) / 2);
}

// The area ends at 1366 on the right and at 27 + 741 = 768 at the bottom. A window past both edges
// is moved back by its own size: 1366 - 536 = 830 and 768 - 300 = 468. When a window is too large
// to fit, its left and top edges win, so the title bar stays within reach.
TEST(FitIntoWorkArea, MovesOnlyWhatDoesNotLieInside) {
    // A laptop's screen with a panel of 27 pixels at the top.
    const Rect area{0, 27, 1366, 741};
    struct Case {
        Rect window;
        Point at;
    } cases[] = {
        {{415, 100, 536, 600}, {415, 100}},   // inside: stays
        {{0, 27, 1366, 741}, {0, 27}},        // exactly the work area
        {{415, -63, 536, 895}, {415, 27}},    // taller: its top at the work area's top
        {{-20, 50, 536, 300}, {0, 50}},       // past the left edge
        {{1000, 600, 536, 300}, {830, 468}},  // past the right and bottom edges
        {{-50, -50, 1500, 900}, {0, 27}},     // larger both ways: top-left inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitIntoWorkArea(c.window, area), c.at)
            << c.window.left << "," << c.window.top << " " << c.window.width << "x"
            << c.window.height;
    }
}

TEST_F(FormTest, AWindowMovedOrResizedOutOfTheWorkAreaIsMovedBackIn) {
    // The first rectangle is the whole screen, the second its work area; fixed values make the
    // pixel numbers below independent of the real screen.
    const ScreenOverride laptop({0, 0, 1366, 768}, {0, 27, 1366, 741});
    auto* form = app.CreateForm<Form>("Placed");
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 400, 300);
    EXPECT_EQ(form->ScreenBounds(), (Rect{100, 100, 400, 300}));
    form->SetTop(600);
    // The form remembers the position asked for, although the window lies elsewhere: 768 - 300 =
    // 468.
    EXPECT_EQ(form->Top(), 600);
    EXPECT_EQ(form->ScreenBounds(), (Rect{100, 468, 400, 300}));
    // Smaller again, it goes where it was put.
    form->SetClientSize(400, 100);
    // At a height of 100 the window ends at 700, inside the 768 available, so the remembered top
    // of 600 can be used.
    EXPECT_EQ(form->ScreenBounds(), (Rect{100, 600, 400, 100}));
}

TEST_F(FormTest, CentredOnlyWhenFirstShown) {
    auto* form = app.CreateForm<Form>("R_vibForm");
    form->SetBorderStyle(bsNone);
    form->SetClientSize(707, 299);
    form->SetPosition(poScreenCenter);
    form->Show();
    const int top = form->Top();
    form->SetClientHeight(74);  // keeps its top edge
    form->Hide();
    form->Show();
    // Centring again would move it, as the height is now 74 and not 299: on a screen 768 high the
    // top would go from 234 to 347.
    EXPECT_EQ(form->Top(), top);
    EXPECT_EQ(form->Height(), 74);
}

TEST_F(FormTest, GeometryInClientPixelsWithInnerBorderAndFrame) {
    auto* editor = app.CreateForm<Form>("Pelvora2006Form");
    editor->SetBorderStyle(bsDialog);
    editor->SetBorderIcons(0);
    editor->SetBorderWidth(10);
    editor->SetClientSize(693, 503);
    editor->SetLeft(22);
    editor->SetTop(9);
    auto* grid = new StringGrid(editor, "StringGrid1");
    // Larger than the client area of 693 by 503 on purpose: a child that sticks out must not
    // stretch the form.
    grid->SetBounds(0, 0, 700, 600);
    editor->Show();
    EXPECT_EQ(editor->ClientWidth(), 693);
    EXPECT_EQ(editor->ClientHeight(), 503);
    EXPECT_EQ(editor->Left(), 22);
    EXPECT_EQ(editor->Top(), 9);
    EXPECT_EQ(editor->Find<StringGrid>("StringGrid1"), grid);

    // Outer bounds of a sizeable window: the classic frame without a window manager.
    auto* gain = app.CreateForm<Form>("PechNacForm");
    // SetBounds takes outer sizes, unlike SetClientSize. The frame takes 8 pixels of the width and
    // 27 of the height, which leaves 324 by 111 for the client area.
    gain->SetBounds(204, 108, 332, 138);
    EXPECT_EQ(gain->Left(), 204);
    EXPECT_EQ(gain->Width(), 332);
    EXPECT_EQ(gain->Height(), 138);
    EXPECT_EQ(gain->ClientWidth(), 324);
    EXPECT_EQ(gain->ClientHeight(), 111);
}

TEST_F(FormTest, ClickOnTheBackgroundButNotOnAPanelOrLabel) {
    auto* form = app.CreateForm<Form>("PechNacForm");
    form->SetClientSize(324, 111);
    auto* panel = new Panel(form, "Panel1");
    panel->SetBounds(8, 8, 313, 81);
    auto* label = new Label(panel, "Label1");
    label->SetBounds(32, 56, 40, 13);
    label->SetCaption("Label1");
    int formClicks = 0;
    int labelClicks = 0;
    form->OnClick = [&] { ++formClicks; };
    label->OnClick = [&] { ++labelClicks; };
    form->Show();
    // The panel covers 8 to 321 across and 8 to 89 down, so {4, 100} hits the bare form.
    driver::Click(form, {4, 100});
    EXPECT_EQ(formClicks, 1);
    // This point is on the panel but clear of the label, which starts 56 pixels down. A click on a
    // child is not passed on to the form, so formClicks stays at 1.
    driver::Click(panel, {200, 10});
    driver::Click(label, {2, 2});
    EXPECT_EQ(formClicks, 1);
    EXPECT_EQ(labelClicks, 1);
}

TEST_F(FormTest, ColourAndFont) {
    auto* form = app.CreateForm<Form>("R_vibForm");
    form->SetColor(clBlue);
    form->SetFont(TFont{"MS Sans Serif", -11, clBlue});
    auto* label = new Label(form, "Label3");
    EXPECT_EQ(label->Color(), clBlue);       // the parent's colour
    EXPECT_EQ(label->Font().color, clBlue);  // and font
    EXPECT_TRUE(label->ParentColor());
    EXPECT_TRUE(label->ParentFont());
    // A copy, so changing its height touches neither the label nor the form until SetFont is
    // called.
    TFont large = label->Font();
    large.height = 40;
    label->SetFont(large);
    EXPECT_EQ(label->Font().color, clBlue);
    // Setting the label's own font must not reach back to the parent it was taken from.
    EXPECT_EQ(form->Font().height, -11);
}

// Sets up a form whose popup menu has one item, tied to an action, and an editable grid that
// covers most of the form. The menu belongs to the form alone, so opening it over the grid shows
// that a right click on a child finds the form's menu.
class ContextMenuTest : public UiTest {
protected:
    void SetUp() override {
        form = app.CreateForm<Form>("Pelvora2006Form");
        form->SetClientSize(400, 300);
        auto* list = new ActionList(form, "ActionList1");
        store = new Action(list, "Action1");
        store->SetCaption("Store");
        store->OnExecute = [this] { ++stored; };
        menu = new PopupMenu(form, "PopupMenu1");
        // The item is given only a name and the action; its caption, "Store", comes from the
        // action.
        menu->Add("N6", store);
        form->SetPopupMenu(menu);
        grid = new StringGrid(form, "StringGrid1");
        // Leaves a strip of 20 pixels of bare form at the right and at the bottom, which the
        // background test clicks.
        grid->SetBounds(0, 0, 380, 280);
        // Adds editing to the options already set, so that a click and typing can open the cell
        // editor.
        grid->SetOptions(grid->Options() | goEditing);
        form->Show();
    }

    // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on
    // to its own checks, already marked as failed.
    void openAndChooseFirstItem(Component* over, Point at) {
        driver::RightClick(over, at);
        ASSERT_TRUE(menu->Showing());
        auto* item = menu->Find<MenuItem>("N6");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Caption(), "Store");
        EXPECT_TRUE(driver::ChooseMenuItem(menu, item));
    }

    Form* form = nullptr;
    Action* store = nullptr;
    PopupMenu* menu = nullptr;
    StringGrid* grid = nullptr;
    int stored = 0;
};

TEST_F(ContextMenuTest, OpensOverTheGridAndRunsTheAction) {
    openAndChooseFirstItem(grid, {20, 20});
    EXPECT_EQ(stored, 1);
}

TEST_F(ContextMenuTest, OpensOverTheOpenCellEditorWhichKeepsItsText) {
    driver::Click(grid, grid->CellRect(1, 1).center());
    driver::Type(grid, "ab");
    ASSERT_TRUE(grid->EditorMode());
    std::string seenByAction;
    // Replaces the counting handler from SetUp, so stored is not counted here. The cell is read
    // while the action runs, which shows that text still in the open editor is already visible to
    // it.
    store->OnExecute = [&] { seenByAction = grid->Cells(1, 1); };
    // Over the editor, which lies on the cell.
    openAndChooseFirstItem(grid, grid->CellRect(1, 1).center());
    EXPECT_EQ(seenByAction, "ab");
}

TEST_F(ContextMenuTest, OpensOverTheBackground) {
    // Beyond the grid's 380 by 280 pixels but inside the client area of 400 by 300.
    openAndChooseFirstItem(form, {390, 290});
    EXPECT_EQ(stored, 1);
}

}  // namespace
}  // namespace orv::ui::test
