#pragma once
// Actions and the context menu: an action list holds named actions (caption, hint,
// OnExecute); a popup menu holds items bound to actions, showing their captions.
// Buttons and speed buttons can be bound to an action too (see buttons.h).

#include <QAction>
#include <QMenu>
#include <QObject>

#include <string>

#include "control.h"

namespace orv::ui {

class ActionList : public QObject {
    Q_OBJECT

public:
    ActionList(QObject* owner, const char* name);
};

class Action : public QObject {
    Q_OBJECT

public:
    Action(ActionList* list, const char* name);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    std::string Hint() const { return hint_; }
    void SetHint(const std::string& hint);

    // Runs OnExecute (not guarded: the event that led here is). False when there is
    // no handler.
    bool Execute();

    NotifyEvent OnExecute;

signals:
    void Changed();

private:
    std::string caption_;
    std::string hint_;
};

class PopupMenu;

// A menu item; its Qt object name is the item's component name (N6, ...).
class MenuItem : public QAction {
    Q_OBJECT

public:
    MenuItem(PopupMenu* menu, const char* name, Action* action);

    Action* GetAction() const { return action_; }
    std::string Caption() const;

    NotifyEvent OnClick;  // used when the item has no action

private:
    void Click();

    Action* action_;
};

class PopupMenu : public QMenu {
    Q_OBJECT

public:
    PopupMenu(QWidget* owner, const char* name);

    // Appends an item bound to `action` (may be null).
    MenuItem* Add(const char* name, Action* action);
    // Opens the menu at a screen position; returns at once.
    void Popup(int x, int y);
};

}  // namespace orv::ui
