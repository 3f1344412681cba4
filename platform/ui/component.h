#pragma once
// Component: the base of every window thing of the form layer (forms, controls,
// actions, menus). It carries the original's component name, belongs to its owner (a
// form or a panel for controls, whatever was given for actions and menus), which
// destroys it, and holds the backend's part, opaque here.
//
// Event handlers are plain functions, run behind the application's guard (CallEvent).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "color.h"
#include "font.h"

namespace orv::ui {

using NotifyEvent = std::function<void()>;

// Forms take all four; grids none or single (a sunken edge).
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

// Runs an event handler as the message loop would: an exception escaping it is shown by
// the application object (see Application::HandleException) and goes no further.
void CallEvent(const NotifyEvent& handler);

class Component {
public:
    virtual ~Component();  // destroys the owned components first, the last made first
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& Name() const { return name_; }
    Component* Owner() const { return owner_; }
    // The components this one owns, in creation order.
    const std::vector<Component*>& Components() const { return components_; }
    // The owned component of that name, searched depth first; null when there is none.
    Component* FindComponent(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(FindComponent(name));
    }

    // The backend's part; each backend defines it (see platform/ui/<backend>/).
    struct Native;
    struct NativeDeleter {
        void operator()(Native* native) const;
    };
    Native* NativePart() const { return native_.get(); }

protected:
    Component(Component* owner, const char* name);
    void SetNative(Native* native) { native_.reset(native); }

    // A font or colour of its own; whatever is unset comes from the owner (see
    // EffectiveFont, EffectiveColor).
    std::optional<TFont> ownFont_;
    std::optional<TColor> ownColor_;
    // The font in effect: its own, else its nearest owner's, else the default.
    TFont EffectiveFont() const;
    // The colour in effect: its own, else its nearest owner's, else `fallback`.
    TColor EffectiveColor(TColor fallback) const;

private:
    std::string name_;
    Component* owner_;
    std::vector<Component*> components_;
    std::unique_ptr<Native, NativeDeleter> native_;
};

}  // namespace orv::ui
