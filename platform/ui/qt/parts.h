#pragma once
// The Qt backend's part of a component (Component::Native) and what the backend's files
// share: each component stands on one QObject (a widget, a menu, a menu action) that
// knows its component, and a form's or a panel's children lie in its container.

#include <QPointer>
#include <QWidget>

#include "native.h"
#include "platform/ui/component.h"
#include "text.h"

namespace orv::ui {

struct Component::Native {
    Native(QObject* object, QWidget* container) : object(object), container(container) {}
    QPointer<QObject> object;     // owned: deleted with the component
    QPointer<QWidget> container;  // where the children's widgets go; null: none
};

namespace qt {

// The part of `component` standing on `object`, which from now on names the component.
Component::Native* MakeNative(Component* component, QObject* object, QWidget* container = nullptr);

// The widget of a component as its backend class.
template <class W>
W* WidgetAs(const Component* component) {
    return static_cast<W*>(WidgetOf(component));
}

// Gives the widget the font's face, size and text colour (disabled texts keep the
// desktop's grey).
void ApplyQtFont(QWidget* widget, const TFont& font);

}  // namespace qt
}  // namespace orv::ui
