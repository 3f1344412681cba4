// The test driver on the Qt backend: input goes in as QTest and Qt events to the
// components' widgets, as the offscreen platform would deliver it.

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "common/cp1251.h"
#include "platform/runtime/paths.h"
#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/qt/native.h"
#include "ui_driver.h"

namespace orv::test::driver {
namespace {

// The widget whose pixels are the component's client pixels.
QWidget* clientOf(Component* target) {
    // A form's points are counted in its container, which is a different widget from the one
    // WidgetOf gives for it.
    if (dynamic_cast<ui::Form*>(target) != nullptr)
        return ui::qt::ContainerOf(target);
    QWidget* widget = ui::qt::WidgetOf(target);
    // A scroll area paints its content and takes the mouse in its viewport, so points exclude the
    // frame and scroll bars.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return area->viewport();
    return widget;
}

// Where keys for the component go: its open in-place editor, its entry, or itself.
QWidget* keyTargetOf(Component* target) {
    QWidget* widget = ui::qt::WidgetOf(target);
    // findChild also finds a hidden editor, so visibility is tested too; otherwise an editor no
    // longer open would swallow the keys.
    if (auto* editor = widget->findChild<QLineEdit*>(QStringLiteral("InplaceEditor"));
        editor != nullptr && editor->isVisible()) {
        return editor;
    }
    // Qt hands the focus of a widget with a proxy to that proxy, so typed keys would arrive there
    // and not at the widget itself.
    if (widget->focusProxy() != nullptr)
        return widget->focusProxy();
    return widget;
}

QPoint qPoint(Point p) {
    return QPoint(p.x, p.y);
}

// The modifiers are a bit set and are tested one by one: Shift | Control gives both Qt flags, 0
// gives none.
Qt::KeyboardModifiers qtModifiers(unsigned modifiers) {
    Qt::KeyboardModifiers result;
    if (modifiers & Shift)
        result |= Qt::ShiftModifier;
    if (modifiers & Control)
        result |= Qt::ControlModifier;
    if (modifiers & Alt)
        result |= Qt::AltModifier;
    return result;
}

// Enter maps to Key_Return, the main keyboard's key; Qt's Key_Enter is the one on the keypad. A
// value without a case falls through to Key_unknown.
Qt::Key qtKey(Key key) {
    switch (key) {
        case Key::Left:
            return Qt::Key_Left;
        case Key::Right:
            return Qt::Key_Right;
        case Key::Up:
            return Qt::Key_Up;
        case Key::Down:
            return Qt::Key_Down;
        case Key::Home:
            return Qt::Key_Home;
        case Key::End:
            return Qt::Key_End;
        case Key::PageUp:
            return Qt::Key_PageUp;
        case Key::PageDown:
            return Qt::Key_PageDown;
        case Key::Tab:
            return Qt::Key_Tab;
        case Key::Enter:
            return Qt::Key_Return;
        case Key::Escape:
            return Qt::Key_Escape;
        case Key::Space:
            return Qt::Key_Space;
        case Key::Backspace:
            return Qt::Key_Backspace;
        case Key::Delete:
            return Qt::Key_Delete;
        case Key::F2:
            return Qt::Key_F2;
        case Key::A:
            return Qt::Key_A;
        case Key::Q:
            return Qt::Key_Q;
        case Key::X:
            return Qt::Key_X;
        case Key::Z:
            return Qt::Key_Z;
    }
    return Qt::Key_unknown;
}

void sendKey(QWidget* widget, Key key, unsigned modifiers) {
    if (widget == nullptr)
        return;
    // Shift+Tab reaches widgets as Backtab, as the window system delivers it.
    if (key == Key::Tab && (modifiers & Shift)) {
        // Shift stays among the modifiers, since Qt reports Backtab with Shift held.
        QTest::keyClick(widget, Qt::Key_Backtab, qtModifiers(modifiers));
        return;
    }
    QTest::keyClick(widget, qtKey(key), qtModifiers(modifiers));
}

void typeInto(QWidget* widget, const std::string& cp1251Text) {
    if (widget == nullptr)
        return;
    for (const QChar c : ui::qt::ToQString(cp1251Text)) {
        // An ASCII character goes through keyClick, which finds its key code. Any other is sent by
        // hand with key code 0 and the letter as the event's text, which is what text widgets
        // insert: "A" takes the first way, "Ж" (U+0416) the second.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The focused widget of the program's active form, whether or not the window system has
// activated its window; else the application's.
QWidget* focusedWidget() {
    if (auto* app = ui::Application::Instance(); app != nullptr && app->ActiveForm() != nullptr) {
        // QWidget::focusWidget remembers the child last given the focus inside that window, while
        // QApplication::focusWidget is null as long as no window of the program is active.
        if (QWidget* focused = ui::qt::WidgetOf(app->ActiveForm())->focusWidget())
            return focused;
    }
    return QApplication::focusWidget();
}

// `button` is the one that caused the event and `buttons` are those down during it: a move has no
// cause but may have the left button held, a double click names the left one in both.
void sendMouse(QWidget* widget, QEvent::Type type, Point at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, qPoint(at), widget->mapToGlobal(qPoint(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

void StartWindowSystem() {
    // Qt allows one application object per process, and each test suite calls this, so later calls
    // do nothing.
    if (QApplication::instance() != nullptr)
        return;
    // QApplication keeps references to argc and argv for its whole life, so both, and the string
    // argv points into, are static. The array ends with a null pointer, as main's does.
    static int argc = 1;
    static std::string name = cp1251::toUtf8(runtime::programPath());
    static char* argv[] = {name.data(), nullptr};
    new QApplication(argc, argv);
}

void Click(Component* target, Point at) {
    QTest::mouseClick(clientOf(target), Qt::LeftButton, {}, qPoint(at));
}

void Click(Component* target) {
    QWidget* widget = clientOf(target);
    // QRect counts its right and bottom edges as the last pixel, so a 100 by 20 widget is clicked
    // at (49, 9).
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The widget gets press, release, double click, release. In Qt the double click event stands in
// for the second press, so no second press is sent.
void DoubleClick(Component* target, Point at) {
    QWidget* widget = clientOf(target);
    QTest::mouseClick(widget, Qt::LeftButton, {}, qPoint(at));
    sendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, qPoint(at));
}

// Leaves the left button down; MouseMove and MouseRelease on the same target complete the drag.
void MousePress(Component* target, Point at) {
    QTest::mousePress(clientOf(target), Qt::LeftButton, {}, qPoint(at));
}

void MouseMove(Component* target, Point to) {
    // The event goes to the target's widget even when the point lies outside it, as Qt does for
    // the widget that took the press.
    sendMouse(clientOf(target), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

void MouseRelease(Component* target, Point at) {
    QTest::mouseRelease(clientOf(target), Qt::LeftButton, {}, qPoint(at));
}

void RightClick(Component* target, Point at) {
    QWidget* widget = clientOf(target);
    // childAt gives the deepest visible child, or null where the point is over none. With a child
    // at (10, 5), the point (12, 9) becomes (2, 4) in it.
    if (QWidget* under = widget->childAt(qPoint(at))) {
        at = Point{under->mapFrom(widget, qPoint(at)).x(), under->mapFrom(widget, qPoint(at)).y()};
        widget = under;
    }
    // If the child ignores the event, QApplication passes it on to its parents, so a menu set on
    // an outer widget still opens.
    QContextMenuEvent event(QContextMenuEvent::Mouse, qPoint(at), widget->mapToGlobal(qPoint(at)));
    QApplication::sendEvent(widget, &event);
}

void PressKey(Key key, unsigned modifiers) {
    sendKey(focusedWidget(), key, modifiers);
}

// The keys go to the target without moving the focus to it.
void PressKey(Component* target, Key key, unsigned modifiers) {
    sendKey(keyTargetOf(target), key, modifiers);
}

void Type(const std::string& cp1251Text) {
    typeInto(focusedWidget(), cp1251Text);
}

void Type(Component* target, const std::string& cp1251Text) {
    typeInto(keyTargetOf(target), cp1251Text);
}

Component* Focused() {
    // The focus may sit on an inner widget that is no component, such as an in-place editor, so
    // the nearest ancestor that belongs to one is the answer.
    for (const QWidget* w = focusedWidget(); w != nullptr; w = w->parentWidget()) {
        if (Component* component = ui::qt::ComponentOf(w))
            return component;
    }
    return nullptr;
}

bool ActivateWindow(ui::Form* form) {
    QWidget* window = ui::qt::WidgetOf(form);
    window->activateWindow();
    // Activation comes later through the event loop; this runs the loop until it happens and gives
    // false if it times out.
    return QTest::qWaitForWindowActive(window);
}

void CloseByWindowSystem(ui::Form* form) {
    ui::qt::WidgetOf(form)->close();
}

void ProcessEvents() {
    QCoreApplication::processEvents();
}

void Later(std::function<void()> action, int ms) {
    // The timer is tied to the application object, so StartWindowSystem must have run first.
    QTimer::singleShot(ms, qApp, std::move(action));
}

ui::Picture Grab(const Component* target) {
    QWidget* widget = clientOf(const_cast<Component*>(target));
    return ui::qt::FromQImage(widget->grab().toImage());
}

void WhenModal(std::function<void(const std::optional<ShownBox>& box)> action) {
    // Polled from the event loop: the modal window shows from inside its own run.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, before, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == before.data() || !modal->isVisible())
            return;
        // Stopped before the action runs, since the action may enter an event loop of its own and
        // the timer would fire again. It is deleted later because its own handler, which holds the
        // action, is still running.
        timer->stop();
        timer->deleteLater();
        // Stays empty for a modal window that is no message box, which is how the action tells the
        // two apart.
        std::optional<ShownBox> box;
        if (auto* messageBox = qobject_cast<QMessageBox*>(modal)) {
            box = ShownBox{ui::qt::ToCp1251(messageBox->windowTitle()),
                           ui::qt::ToCp1251(messageBox->text()),
                           messageBox->icon() == QMessageBox::Critical,
                           messageBox->standardButtons() == QMessageBox::Ok};
        }
        action(box);
    });
    timer->start();
}

void AnswerBox() {
    // A modal form is left open; only a message box is accepted.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        box->accept();
}

bool InplaceEditor(Component* target, std::string& text, ui::Rect& bounds) {
    auto* editor = ui::qt::WidgetOf(target)->findChild<QLineEdit*>(QStringLiteral("InplaceEditor"));
    // With no open editor, `text` and `bounds` keep what the caller put in them.
    if (editor == nullptr || !editor->isVisible())
        return false;
    text = ui::qt::ToCp1251(editor->text());
    const QRect at = editor->geometry();  // within the viewport, the client pixels
    bounds = ui::Rect{at.x(), at.y(), at.width(), at.height()};
    return true;
}

bool VerticalScrollBarShown(Component* target) {
    auto* area = qobject_cast<QAbstractScrollArea*>(ui::qt::WidgetOf(target));
    // isVisibleTo asks whether the bar would show if the area did, so the answer holds on a form
    // that isn't on screen.
    return area != nullptr && area->verticalScrollBar()->isVisibleTo(area);
}

bool HorizontalScrollBarShown(Component* target) {
    auto* area = qobject_cast<QAbstractScrollArea*>(ui::qt::WidgetOf(target));
    return area != nullptr && area->horizontalScrollBar()->isVisibleTo(area);
}

bool ChooseMenuItem(ui::PopupMenu* menu, ui::MenuItem* item) {
    QMenu* shown = ui::qt::MenuOf(menu);
    // The menu must be open already, since the click needs the item's laid-out place in it. True
    // means the click was sent.
    if (shown == nullptr || !shown->isVisible())
        return false;
    QTest::mouseClick(shown, Qt::LeftButton, {},
                      shown->actionGeometry(ui::qt::ActionOf(item)).center());
    return true;
}

}  // namespace orv::test::driver
