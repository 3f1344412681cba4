/*
 * Builds popup menus on QMenu and their items on QAction. An item's action belongs to the menu it
 * is attached to, and its triggered signal leads back to the item's Click.
 */
#include "platform/ui/actions.h"

#include <QAction>
#include <QMenu>

#include "parts.h"

namespace orv::ui {

PopupMenu::PopupMenu(Component* owner, const char* name) : Component(owner, name) {
    SetNative(qt::MakeNative(this, new QMenu(qt::WidgetOf(owner))));
}

PopupMenu::~PopupMenu() = default;

void MenuItem::AttachTo(PopupMenu* menu) {
    QMenu* shown = qt::MenuOf(menu);
    auto* action = new QAction(shown);
    SetNative(qt::MakeNative(this, action));
    shown->addAction(action);
    QObject::connect(action, &QAction::triggered, action, [this] { Click(); });
}

void PopupMenu::Popup(int x, int y) {
    // QMenu::popup returns at once; a choice made later arrives through the item's Click.
    qt::MenuOf(this)->popup(QPoint(x, y));
}

bool PopupMenu::Showing() const {
    return qt::MenuOf(this)->isVisible();
}

void MenuItem::ApplyCaption() {
    if (QAction* action = qt::ActionOf(this))
        action->setText(toQString(Caption()));
}

}  // namespace orv::ui
