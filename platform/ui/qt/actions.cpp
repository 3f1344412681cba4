#include "actions.h"

namespace orv::ui {

ActionList::ActionList(QObject* owner, const char* name) : QObject(owner) {
    setObjectName(QString::fromUtf8(name));
}

Action::Action(ActionList* list, const char* name) : QObject(list) {
    setObjectName(QString::fromUtf8(name));
}

void Action::SetCaption(const std::string& caption) {
    caption_ = caption;
    emit Changed();
}

void Action::SetHint(const std::string& hint) {
    hint_ = hint;
    emit Changed();
}

bool Action::Execute() {
    if (!OnExecute)
        return false;
    OnExecute();
    return true;
}

MenuItem::MenuItem(PopupMenu* menu, const char* name, Action* action)
    : QAction(menu), action_(action) {
    setObjectName(QString::fromUtf8(name));
    if (action_ != nullptr) {
        auto follow = [this] { setText(toQString(action_->Caption())); };
        follow();
        connect(action_, &Action::Changed, this, follow);
    }
    connect(this, &QAction::triggered, this, [this] { CallEvent([this] { Click(); }); });
}

std::string MenuItem::Caption() const {
    return toCp1251(text());
}

void MenuItem::Click() {
    if (action_ != nullptr) {
        action_->Execute();
    } else if (OnClick) {
        OnClick();
    }
}

PopupMenu::PopupMenu(QWidget* owner, const char* name) : QMenu(owner) {
    setObjectName(QString::fromUtf8(name));
}

MenuItem* PopupMenu::Add(const char* name, Action* action) {
    auto* item = new MenuItem(this, name, action);
    addAction(item);
    return item;
}

void PopupMenu::Popup(int x, int y) {
    popup(QPoint(x, y));
}

}  // namespace orv::ui
