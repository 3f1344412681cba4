/*
 * Carries out the common properties of controls directly on their widgets, so position, visibility
 * and enabling are read back from Qt and not stored twice. It also holds the press and release
 * handling behind OnClick of the clickable controls.
 */
#include <QApplication>
#include <QMouseEvent>

#include "clickable.h"
#include "parts.h"
#include "platform/ui/control.h"

namespace orv::ui {

void Control::SetBounds(int left, int top, int width, int height) {
    qt::WidgetOf(this)->setGeometry(left, top, width, height);
    BoundsChanged();
}

Rect Control::BoundsRect() const {
    const QRect bounds = qt::WidgetOf(this)->geometry();
    return Rect{bounds.x(), bounds.y(), bounds.width(), bounds.height()};
}

bool Control::Visible() const {
    // Not isVisible(), which would be false for each control of a form not yet shown.
    return !qt::WidgetOf(this)->isHidden();
}

void Control::SetVisible(bool visible) {
    qt::WidgetOf(this)->setVisible(visible);
}

bool Control::Enabled() const {
    // Also false while a parent widget is disabled.
    return qt::WidgetOf(this)->isEnabled();
}

void Control::SetEnabled(bool enabled) {
    qt::WidgetOf(this)->setEnabled(enabled);
}

void Control::ApplyHint() {
    qt::WidgetOf(this)->setToolTip(showHint_ ? toQString(hint_) : QString());
}

void Control::ApplyFont() {
    qt::ApplyQtFont(qt::WidgetOf(this), Font());
}

void Control::ApplyColor() {
    qt::WidgetOf(this)->update();
}

bool Control::Focused() const {
    const QWidget* widget = qt::WidgetOf(this);
    // The window remembers its focus widget even while another window is active.
    const QWidget* focused = widget->window()->focusWidget();
    // A widget built of several parts counts as focused when one of its children has the focus.
    return focused != nullptr && (focused == widget || widget->isAncestorOf(focused));
}

void Control::SetFocus() {
    qt::WidgetOf(this)->setFocus(Qt::OtherFocusReason);
}

namespace qt {

void ClickableWidget::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    // Reset before the handler runs, as the handler may itself run an event loop.
    pressed_ = false;
    event->accept();
    if (click)
        CallEvent(control_->OnClick);
}

}  // namespace qt
}  // namespace orv::ui
