// A popup menu is a Win32 menu, tracked from the event loop once Popup has returned;
// the chosen item's Click runs when the menu has closed.
#include "platform/ui/actions.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "native.h"
#include "native_part.h"
#include "platform/ui/application.h"

namespace orv::ui {
namespace {

struct MenuPart : Component::Native {
    explicit MenuPart(PopupMenu* owner) : Native(owner), menu(CreatePopupMenu()) {}
    ~MenuPart() override { DestroyMenu(menu); }
    PopupMenu* popup() const { return static_cast<PopupMenu*>(component); }

    UINT IdOf(const MenuItem* item) const {
        for (const auto& [id, known] : items) {
            if (known == item)
                return id;
        }
        return 0;
    }
    // The item of a command id, if it is still in the menu.
    MenuItem* ItemOf(UINT id) const {
        for (const auto& [known, item] : items) {
            const auto& current = popup()->Items();
            if (known == id && std::find(current.begin(), current.end(), item) != current.end())
                return item;
        }
        return nullptr;
    }

    HMENU menu;
    std::vector<std::pair<UINT, MenuItem*>> items;
    UINT nextId = 1;
    bool showing = false;        // from Popup until the menu has closed
    bool tracking = false;       // the menu is up
    MenuItem* chosen = nullptr;  // chosen by ChooseFromOpenMenu
};

MenuPart* partOf(const PopupMenu* menu) {
    return static_cast<MenuPart*>(menu->NativePart());
}

// Menus take "&" as the access-key mark, as captions do.
std::wstring menuText(const MenuItem* item) {
    return win32::Wide(item->Caption());
}

void track(PopupMenu* popup, int x, int y) {
    MenuPart* part = partOf(popup);
    HWND owner = nullptr;
    if (auto* app = Application::Instance(); app != nullptr && app->ActiveForm() != nullptr)
        owner = win32::HandleOf(app->ActiveForm());
    if (!part->showing)
        return;  // an item was chosen before the menu came up (ChooseFromOpenMenu)
    UINT id = 0;
    if (owner != nullptr) {
        // The menu closes when the user clicks elsewhere only if its owner is in front.
        SetForegroundWindow(owner);
        part->tracking = true;
        id = static_cast<UINT>(TrackPopupMenuEx(
            part->menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, x, y, owner,
            nullptr));
        part->tracking = false;
        PostMessageW(owner, WM_NULL, 0, 0);
    }
    part->showing = false;
    MenuItem* item = part->chosen != nullptr ? part->chosen : part->ItemOf(id);
    part->chosen = nullptr;
    if (item != nullptr)
        item->Click();
}

}  // namespace

void MenuItem::AttachTo(PopupMenu* menu) {
    MenuPart* part = partOf(menu);
    const UINT id = part->nextId++;
    part->items.emplace_back(id, this);
    AppendMenuW(part->menu, MF_STRING, id, menuText(this).c_str());
}

void MenuItem::ApplyCaption() {
    auto* popup = dynamic_cast<PopupMenu*>(Owner());
    if (popup == nullptr)
        return;
    MenuPart* part = partOf(popup);
    if (const UINT id = part->IdOf(this); id != 0)
        ModifyMenuW(part->menu, id, MF_BYCOMMAND | MF_STRING, id, menuText(this).c_str());
}

PopupMenu::PopupMenu(Component* owner, const char* name) : Component(owner, name) {
    SetNative(new MenuPart(this));
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::Popup(int x, int y) {
    partOf(this)->showing = true;
    win32::PostCall([this, x, y] { track(this, x, y); });
}

bool PopupMenu::Showing() const {
    return partOf(this)->showing;
}

namespace win32 {

HMENU MenuOf(const PopupMenu* menu) {
    return partOf(menu)->menu;
}

bool ChooseFromOpenMenu(PopupMenu* menu, MenuItem* item) {
    MenuPart* part = partOf(menu);
    if (!part->showing)
        return false;
    if (!part->tracking) {
        // Not up yet: the choice stands for it.
        part->showing = false;
        item->Click();
        return true;
    }
    part->chosen = item;
    EndMenu();
    return true;
}

}  // namespace win32
}  // namespace orv::ui
