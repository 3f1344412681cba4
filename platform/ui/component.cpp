#include "component.h"

#include <algorithm>

namespace orv::ui {

Component::Component(Component* owner, const char* name) : name_(name), owner_(owner) {
    if (owner_ != nullptr)
        owner_->components_.push_back(this);
}

Component::~Component() {
    // Each owned component leaves the list as it goes; the backend's part goes last, so
    // a child's window part is gone before its parent's.
    while (!components_.empty()) delete components_.back();
    if (owner_ != nullptr) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

Component* Component::FindComponent(std::string_view name) const {
    for (Component* component : components_) {
        if (component->name_ == name)
            return component;
        if (Component* found = component->FindComponent(name))
            return found;
    }
    return nullptr;
}

TFont Component::EffectiveFont() const {
    for (const Component* c = this; c != nullptr; c = c->owner_) {
        if (c->ownFont_)
            return *c->ownFont_;
    }
    return TFont{};
}

TColor Component::EffectiveColor(TColor fallback) const {
    for (const Component* c = this; c != nullptr; c = c->owner_) {
        if (c->ownColor_)
            return *c->ownColor_;
    }
    return fallback;
}

}  // namespace orv::ui
