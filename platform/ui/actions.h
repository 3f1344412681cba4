#pragma once
// Actions and the context menu: an action list holds named actions (caption, hint,
// OnExecute); a popup menu holds items bound to actions, showing their captions.
// Buttons and speed buttons can be bound to an action too (see buttons.h).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "component.h"

namespace orv::ui {

class ActionList : public Component {
public:
    ActionList(Component* owner, const char* name) : Component(owner, name) {}
};

class Action : public Component {
public:
    Action(ActionList* list, const char* name) : Component(list, name) {}
    ~Action() override;

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    std::string Hint() const { return hint_; }
    void SetHint(const std::string& hint);

    // Runs OnExecute (not guarded: the event that led here is). False when there is
    // no handler.
    bool Execute();

    NotifyEvent OnExecute;

    // What a linked control does when the caption or the hint changes; `client` names
    // the registration for Unfollow (a control unfollows when it goes).
    void Follow(const void* client, std::function<void()> changed);
    void Unfollow(const void* client);

private:
    void Changed();

    std::string caption_;
    std::string hint_;
    std::vector<std::pair<const void*, std::function<void()>>> followers_;
};

class PopupMenu;

// A menu item, named after its component (N6, ...): the caption of its action, or its
// own.
class MenuItem : public Component {
public:
    MenuItem(PopupMenu* menu, const char* name, Action* action);
    ~MenuItem() override;

    Action* GetAction() const { return action_; }
    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // What choosing the item does: its action, else OnClick (behind the guard).
    void Click();

    NotifyEvent OnClick;  // used when the item has no action

private:
    // The backend's: the item's part in the menu's, and its caption shown.
    void AttachTo(PopupMenu* menu);
    void ApplyCaption();

    Action* action_;
    std::string caption_;
};

class PopupMenu : public Component {
public:
    PopupMenu(Component* owner, const char* name);
    ~PopupMenu() override;

    // Appends an item bound to `action` (may be null).
    MenuItem* Add(const char* name, Action* action);
    const std::vector<MenuItem*>& Items() const { return items_; }
    // Opens the menu at a screen position; returns at once.
    void Popup(int x, int y);
    // Whether the menu is open.
    bool Showing() const;

private:
    friend class MenuItem;

    std::vector<MenuItem*> items_;
};

}  // namespace orv::ui
