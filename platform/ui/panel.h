#pragma once
// Panel: a coloured area with a bevelled edge that holds other controls (their bounds
// are relative to it). A click on it is its own, not the form's.

#include <string>

#include "control.h"

namespace orv::ui {

enum TBevelCut { bvNone, bvLowered, bvRaised };

class Panel : public ClickableControl {
public:
    // Button-face colour, raised outer bevel of 1 pixel, no caption.
    Panel(Component* parent, const char* name);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut cut);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);

private:
    void Redraw();  // the backend's

    std::string caption_;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
};

}  // namespace orv::ui
