#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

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

    int childActivationsWhileModal = -1;
    QTimer::singleShot(0, [&] {
        childActivationsWhileModal = childActivations;
        child->Close();
    });
    EXPECT_EQ(child->ShowModal(), mrCancel);
    EXPECT_EQ(childActivationsWhileModal, 1);
    EXPECT_EQ(mainActivations, 2);  // the modal child closed
    EXPECT_EQ(childActivations, 1);
    EXPECT_EQ(app.ActiveForm(), main);
}

TEST_F(FormTest, ActivateDoesNotFireWhenTheWindowSystemRefocusesTheForm) {
    auto* main = app.CreateForm<Form>("MainForm");
    int activations = 0;
    main->OnActivate = [&] { ++activations; };
    main->Show();

    // Another program's window takes the focus, then the user comes back.
    QWidget otherProgram;
    otherProgram.show();
    otherProgram.activateWindow();
    QApplication::processEvents();
    main->activateWindow();
    main->raise();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(main, &activate);
    QApplication::processEvents();
    EXPECT_EQ(activations, 1);
}

TEST_F(FormTest, HiddenFormIsActivatedAgainWhenShownAgain) {
    auto* form = app.CreateForm<Form>("Splash");
    auto* next = app.CreateForm<Form>("Next");
    int activations = 0;
    form->OnActivate = [&] { ++activations; };
    form->Show();
    form->Hide();  // hides itself and runs the next window modally
    QTimer::singleShot(0, [&] { next->Close(); });
    next->ShowModal();
    EXPECT_EQ(activations, 1);  // a hidden form is not activated by the modal end
    form->Show();
    EXPECT_EQ(activations, 2);
}

TEST_F(FormTest, ShowModalReturnsTheResultSetByAHandler) {
    auto* dialog = app.CreateForm<Form>("Dialog");
    auto* ok = new Button(dialog, "Button1");
    ok->OnClick = [&] { dialog->SetModalResult(mrOk); };
    QTimer::singleShot(0, [&] { QTest::mouseClick(ok, Qt::LeftButton); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(FormTest, ShowModalOfAVisibleFormFails) {
    auto* form = app.CreateForm<Form>("Form1");
    form->Show();
    EXPECT_THROW(form->ShowModal(), std::runtime_error);
}

TEST_F(FormTest, ClosingByTheTitleBarEndsAModalRunWithCancel) {
    auto* dialog = app.CreateForm<Form>("PechNacForm");
    QTimer::singleShot(0, [&] { dialog->close(); });  // as the window manager asks
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(FormTest, CloseKindBitBtnEndsAModalFormWithCancel) {
    auto* dialog = app.CreateForm<Form>("R_vibForm");
    auto* close = new BitBtn(dialog, "BitBtn1");
    close->SetKind(bkClose);
    close->SetBounds(232, 16, 65, 25);
    EXPECT_EQ(close->Caption(), "&Close");
    EXPECT_FALSE(close->icon().isNull());
    QTimer::singleShot(0, [&] { QTest::mouseClick(close, Qt::LeftButton); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);

    // From the keyboard too: Enter on the focused button.
    QTimer::singleShot(0, [&] {
        close->setFocus();
        QTest::keyClick(close, Qt::Key_Return);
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
    close->SetAction(action);
    close->SetKind(bkClose);
    EXPECT_EQ(close->Caption(), "On exit");
    form->Show();
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(executed, 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(app.Terminated());  // it was the main window
}

TEST_F(FormTest, ScreenCentringUsesIntegerDivisionOfOuterSizes) {
    auto* borderless = app.CreateForm<Form>("R_vibForm");
    borderless->SetBorderStyle(bsNone);
    borderless->SetClientSize(707, 299);
    borderless->SetPosition(poScreenCenter);
    borderless->Show();
    EXPECT_EQ(borderless->Left(), (Screen::Width() - 707) / 2);
    EXPECT_EQ(borderless->Top(), (Screen::Height() - 299) / 2);

    // Taller than the screen: the negative half rounds toward zero.
    auto* tall = app.CreateForm<Form>("cursantForm");
    tall->SetBorderStyle(bsNone);
    tall->SetClientSize(536, Screen::Height() + 295);
    tall->SetPosition(poScreenCenter);
    tall->Show();
    EXPECT_EQ(tall->Top(), -147);

    // A framed window counts its inner border and, before the window system has shown
    // it, the classic dialog frame (3 pixels around, 19 of caption).
    auto* framed = app.CreateForm<Form>("Framed");
    framed->SetBorderStyle(bsDialog);
    framed->SetBorderWidth(10);
    framed->SetClientSize(693, 503);
    framed->SetPosition(poScreenCenter);
    EXPECT_EQ(framed->Width(), 693 + 20 + 6);
    EXPECT_EQ(framed->Height(), 503 + 20 + 25);
    framed->Show();
    EXPECT_EQ(framed->Left(), (Screen::Width() - 719) / 2);
    EXPECT_EQ(framed->Top(), (Screen::Height() - 548) / 2);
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
    grid->SetBounds(0, 0, 700, 600);
    editor->Show();
    EXPECT_EQ(editor->ClientWidth(), 693);
    EXPECT_EQ(editor->ClientHeight(), 503);
    EXPECT_EQ(editor->Left(), 22);
    EXPECT_EQ(editor->Top(), 9);
    EXPECT_EQ(grid->mapTo(editor, QPoint(0, 0)), QPoint(10, 10));
    EXPECT_EQ(editor->findChild<StringGrid*>("StringGrid1"), grid);
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());  // not resizable
    const Qt::WindowFlags flags = editor->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // Outer bounds of a sizeable window: the classic frame without a window manager.
    auto* gain = app.CreateForm<Form>("PechNacForm");
    gain->SetBounds(204, 108, 332, 138);
    EXPECT_EQ(gain->Left(), 204);
    EXPECT_EQ(gain->Width(), 332);
    EXPECT_EQ(gain->Height(), 138);
    EXPECT_EQ(gain->ClientWidth(), 324);
    EXPECT_EQ(gain->ClientHeight(), 111);
}

TEST_F(FormTest, BorderlessStayOnTopWindow) {
    auto* splash = app.CreateForm<Form>("_ETICForm");
    splash->SetBorderStyle(bsNone);
    splash->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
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
    QTest::mouseClick(form->ClientArea(), Qt::LeftButton, {}, QPoint(4, 100));
    EXPECT_EQ(formClicks, 1);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(200, 10));
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(formClicks, 1);
    EXPECT_EQ(labelClicks, 1);
}

TEST_F(FormTest, ColourAndFont) {
    auto* form = app.CreateForm<Form>("R_vibForm");
    form->SetColor(clBlue);
    form->SetFont(TFont{"MS Sans Serif", -11, clBlue});
    auto* label = new Label(form, "Label3");
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(label->Color(), clBlue);       // the parent's colour
    EXPECT_EQ(label->Font().color, clBlue);  // and font
    EXPECT_EQ(label->font().pixelSize(), 11);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    TFont large = label->Font();
    large.height = 40;
    label->SetFont(large);
    EXPECT_EQ(label->Font().color, clBlue);
    EXPECT_EQ(form->Font().height, -11);
}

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
        menu->Add("N6", store);
        form->SetPopupMenu(menu);
        grid = new StringGrid(form, "StringGrid1");
        grid->SetBounds(0, 0, 380, 280);
        grid->SetOptions(grid->Options() | goEditing);
        form->Show();
    }

    void openAndChooseFirstItem(QWidget* at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                at->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(at, &event);
        ASSERT_TRUE(menu->isVisible());
        auto* item = menu->findChild<MenuItem*>("N6");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Caption(), "Store");
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    Form* form = nullptr;
    Action* store = nullptr;
    PopupMenu* menu = nullptr;
    StringGrid* grid = nullptr;
    int stored = 0;
};

TEST_F(ContextMenuTest, OpensOverTheGridAndRunsTheAction) {
    openAndChooseFirstItem(grid->viewport());
    EXPECT_EQ(stored, 1);
}

TEST_F(ContextMenuTest, OpensOverTheOpenCellEditorWhichKeepsItsText) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
    QTest::keyClicks(grid, "ab");
    auto* editor = grid->findChild<QWidget*>("InplaceEditor");
    ASSERT_TRUE(editor->isVisible());
    std::string seenByAction;
    store->OnExecute = [&] { seenByAction = grid->Cells(1, 1); };
    openAndChooseFirstItem(editor);
    EXPECT_EQ(seenByAction, "ab");
}

TEST_F(ContextMenuTest, OpensOverTheBackground) {
    openAndChooseFirstItem(form->ClientArea());
    EXPECT_EQ(stored, 1);
}

}  // namespace
}  // namespace orv::ui::test
