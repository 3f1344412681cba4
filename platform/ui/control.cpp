/*
 * Finds the form a control lies on, withdraws a dying control as that form's active one, and
 * stores a new hint, font or colour before the matching Apply call runs.
 */
#include "control.h"

#include "form.h"

namespace orv::ui {

Control::Control(Component* parent, const char* name) : Component(parent, name) {}

Control::~Control() {
    if (Form* form = ParentForm(); form != nullptr && form->activeControl_ == this)
        form->activeControl_ = nullptr;
}

Form* Control::ParentForm() const {
    // Climbing the owner chain finds the form through nested panels too.
    for (Component* c = Owner(); c != nullptr; c = c->Owner()) {
        if (auto* form = dynamic_cast<Form*>(c))
            return form;
    }
    return nullptr;
}

void Control::SetHint(const std::string& hint) {
    hint_ = hint;
    ApplyHint();
}

void Control::SetShowHint(bool show) {
    showHint_ = show;
    ApplyHint();
}

void Control::SetFont(const TFont& font) {
    ownFont_ = font;
    ApplyFont();
}

void Control::SetColor(TColor color) {
    ownColor_ = color;
    ApplyColor();
}

}  // namespace orv::ui
