#pragma once
// Control: what every control of the form layer has: bounds in its parent's client
// pixels (a form's client area or a panel), visibility, enabling, a hint shown as a
// tooltip when ShowHint is on, a font and a colour of its own or taken from its parent,
// and the keyboard focus.

#include <string>

#include "component.h"
#include "geometry.h"

namespace orv::ui {

class Form;

class Control : public Component {
public:
    ~Control() override;

    void SetBounds(int left, int top, int width, int height);
    Rect BoundsRect() const;
    int Left() const { return BoundsRect().left; }
    int Top() const { return BoundsRect().top; }
    int Width() const { return BoundsRect().width; }
    int Height() const { return BoundsRect().height; }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    std::string Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);

    TFont Font() const { return EffectiveFont(); }
    void SetFont(const TFont& font);
    // Whether the font (colour) is the parent's, none having been set.
    bool ParentFont() const { return !ownFont_; }
    TColor Color() const { return EffectiveColor(clBtnFace); }
    void SetColor(TColor color);
    bool ParentColor() const { return !ownColor_; }

    // The keyboard focus.
    bool Focused() const;
    void SetFocus();

    // The control's parent: its owner (a form or a panel).
    Component* Parent() const { return Owner(); }
    // The form the control lies on; null when none.
    Form* ParentForm() const;

protected:
    Control(Component* parent, const char* name);

    // Called after the bounds were set through SetBounds and its kin.
    virtual void BoundsChanged() {}

private:
    // The backend's share of the setters above.
    void ApplyHint();
    void ApplyFont();
    void ApplyColor();

    std::string hint_;
    bool showHint_ = false;
};

// A plain control that reports a click: the left button pressed on it and released
// over it, as the original's labels, panels and pictures do.
class ClickableControl : public Control {
public:
    NotifyEvent OnClick;

protected:
    using Control::Control;
};

}  // namespace orv::ui
