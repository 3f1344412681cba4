#pragma once
// Buttons: Button (a push button; "&" marks the access key; Enter and Space press it
// when it has the focus), BitBtn (a button with a glyph; of the close kind it closes
// its form, which ends a modal form's run with mrCancel) and SpeedButton (a flat
// button that takes no focus, with a glyph of up to four images side by side: normal,
// disabled, pressed, down).
// A button bound to an action shows the action's caption and hint and executes it
// when clicked and no OnClick of its own is set.

#include <string>
#include <vector>

#include "control.h"
#include "picture.h"

namespace orv::ui {

class Action;

class Button : public Control {
public:
    Button(Component* parent, const char* name);
    ~Button() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetAction(Action* action);
    Action* GetAction() const { return action_; }

    NotifyEvent OnClick;

    // What a press does (the backend calls it behind the application's guard).
    virtual void Click();

private:
    Action* action_ = nullptr;
};

enum TBitBtnKind { bkCustom, bkClose };

class BitBtn : public Button {
public:
    BitBtn(Component* parent, const char* name);

    TBitBtnKind Kind() const { return kind_; }
    // The close kind brings the standard close glyph, and the caption "&Close" when
    // the button has none yet.
    void SetKind(TBitBtnKind kind);

    void Click() override;

private:
    void ApplyKind();  // the backend's: the glyph of the kind

    TBitBtnKind kind_ = bkCustom;
};

class SpeedButton : public Control {
public:
    SpeedButton(Component* parent, const char* name);
    ~SpeedButton() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // The glyph: NumGlyphs images of equal width side by side. In a picture without an
    // alpha channel the colour of the bottom left pixel is transparent.
    void SetGlyph(const Picture& glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int count);  // 1 to 4
    // The glyph's images, transparency applied: [0] normal, [1] disabled, ...; none
    // without a glyph.
    std::vector<Picture> GlyphImages() const;

    void SetAction(Action* action);
    Action* GetAction() const { return action_; }

    NotifyEvent OnClick;

    // What a press does (the backend calls it behind the application's guard).
    void Click();

private:
    void ApplyGlyph();  // the backend's: show GlyphImages()

    Picture glyph_;
    int numGlyphs_ = 1;
    Action* action_ = nullptr;
};

}  // namespace orv::ui
