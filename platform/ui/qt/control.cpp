#include "control.h"

#include <QMouseEvent>
#include <QPalette>

namespace orv::ui {

TFont FontOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* styled = dynamic_cast<const Appearance*>(w); styled && styled->ownFont) {
            return *styled->ownFont;
        }
        if (w->isWindow())
            break;
    }
    return TFont{};
}

TColor ColorOf(const QWidget* widget, TColor fallback) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* styled = dynamic_cast<const Appearance*>(w); styled && styled->ownColor) {
            return *styled->ownColor;
        }
        if (w->isWindow())
            break;
    }
    return fallback;
}

void ApplyFont(QWidget* widget, const TFont& font) {
    if (auto* styled = dynamic_cast<Appearance*>(widget))
        styled->ownFont = font;
    widget->setFont(toQFont(font));
    QPalette palette = widget->palette();
    const QColor text = font.color.toQColor();
    // Disabled texts keep the desktop's grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(group, role, text);
        }
    }
    widget->setPalette(palette);
}

void ClickableControl::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableControl::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        CallEvent(OnClick);
}

}  // namespace orv::ui
