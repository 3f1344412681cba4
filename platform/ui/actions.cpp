/*
 * Keeps menu items and other followers in step with their actions, and runs what a choice stands
 * for. An Action holds callbacks keyed by client and calls them whenever its caption or hint is
 * set. A MenuItem follows its action from construction to destruction, so the action must outlive
 * it.
 */
#include "actions.h"

#include <algorithm>

namespace orv::ui {

Action::~Action() = default;

void Action::SetCaption(const std::string& caption) {
    caption_ = caption;
    Changed();
}

void Action::SetHint(const std::string& hint) {
    hint_ = hint;
    Changed();
}

bool Action::Execute() {
    if (!OnExecute)
        return false;
    OnExecute();
    return true;
}

// A client has at most one registration, so a second call replaces the first. The callback runs at
// once, which gives a new follower the current caption.
void Action::Follow(const void* client, std::function<void()> changed) {
    Unfollow(client);
    followers_.emplace_back(client, std::move(changed));
    followers_.back().second();
}

void Action::Unfollow(const void* client) {
    std::erase_if(followers_, [client](const auto& follower) { return follower.first == client; });
}

void Action::Changed() {
    // A follower may unfollow meanwhile: walk a copy.
    const auto followers = followers_;
    for (const auto& follower : followers) follower.second();
}

MenuItem::MenuItem(PopupMenu* menu, const char* name, Action* action)
    : Component(menu, name), action_(action) {
    // Attached before following, because Follow calls ApplyCaption straight away.
    AttachTo(menu);
    if (action_ != nullptr)
        action_->Follow(this, [this] { ApplyCaption(); });
}

MenuItem::~MenuItem() {
    if (action_ != nullptr)
        action_->Unfollow(this);
    // When the menu is already down to its Component destructor, the cast gives null and items_,
    // gone by then, is not touched.
    if (auto* menu = dynamic_cast<PopupMenu*>(Owner()))
        std::erase(menu->items_, this);
}

std::string MenuItem::Caption() const {
    return action_ != nullptr ? action_->Caption() : caption_;
}

void MenuItem::SetCaption(const std::string& caption) {
    // With an action bound this text is stored but not returned by Caption().
    caption_ = caption;
    ApplyCaption();
}

void MenuItem::Click() {
    CallEvent([this] {
        // A bound action wins even when it has no handler; OnClick is not tried then.
        if (action_ != nullptr) {
            action_->Execute();
        } else if (OnClick) {
            OnClick();
        }
    });
}

MenuItem* PopupMenu::Add(const char* name, Action* action) {
    // The menu owns the item through its component list; items_ only refers to it.
    auto* item = new MenuItem(this, name, action);
    items_.push_back(item);
    return item;
}

}  // namespace orv::ui
