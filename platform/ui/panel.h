#pragma once
// Panel: a coloured area with a raised edge of one pixel that holds other controls (their
// bounds are relative to it). A click on it is its own, not the form's.

#include <string>

#include "control.h"

namespace orv::ui {

class Panel : public ClickableControl {
public:
    // Button-face colour, no caption.
    Panel(Component* parent, const char* name);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

private:
    void Redraw();  // the backend's

    std::string caption_;
};

}  // namespace orv::ui
