/*
 * Decides what a press does and prepares the images of speed buttons. Button and SpeedButton share
 * the helpers that bind an action and choose between it and OnClick. A glyph is made transparent
 * once when set, then cut into equal images on request.
 */
#include "buttons.h"

#include <algorithm>

#include "actions.h"
#include "form.h"

namespace orv::ui {
namespace {

// A press runs the button's own handler, or else its action.
void clickOrExecute(const NotifyEvent& onClick, Action* action) {
    // With an OnClick set, the action is not executed at all.
    if (onClick) {
        onClick();
    } else if (action != nullptr) {
        action->Execute();
    }
}

// A button bound to an action shows the action's caption and hint, now and on change.
template <class ButtonType>
void followAction(ButtonType* button, Action*& bound, Action* action) {
    // The old action must let go first, or its later changes would still overwrite this button's
    // caption.
    if (bound != nullptr)
        bound->Unfollow(button);
    bound = action;
    if (action == nullptr)
        return;
    // Follow runs this at once, so the caption and hint are taken over on binding. It holds a bare
    // pointer to the button, which is why the destructors unfollow.
    action->Follow(button, [button, action] {
        button->SetCaption(action->Caption());
        button->SetHint(action->Hint());
    });
}

// In a glyph without an alpha channel the bottom left pixel's colour is transparent.
Picture withTransparentCorner(const Picture& glyph) {
    // An empty glyph has no corner pixel to read, and one with alpha already says what is
    // transparent.
    if (glyph.Empty() || glyph.HasAlpha())
        return glyph;
    // Rows count from the top: in a glyph 16 pixels high this reads row 15.
    const std::uint32_t transparent = glyph.Pixel(0, glyph.Height() - 1);
    std::vector<std::uint32_t> pixels(glyph.Bits(),
                                      glyph.Bits() + std::size_t(glyph.Width()) * glyph.Height());
    for (std::uint32_t& pixel : pixels) {
        if (pixel == transparent)
            pixel = 0;
    }
    return Picture(glyph.Width(), glyph.Height(), std::move(pixels), true);
}

}  // namespace

Button::~Button() {
    if (action_ != nullptr)
        action_->Unfollow(this);
}

void Button::SetAction(Action* action) {
    followAction(this, action_, action);
}

void Button::Click() {
    clickOrExecute(OnClick, action_);
}

void BitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    // A caption set earlier is kept; one set later replaces "&Close".
    if (kind_ == bkClose && Caption().empty())
        SetCaption("&Close");
    ApplyKind();
}

void BitBtn::Click() {
    // In a form, the close kind runs neither OnClick nor the action; without a parent form it acts
    // as a plain button.
    if (kind_ == bkClose) {
        if (Form* form = ParentForm()) {
            form->Close();
            return;
        }
    }
    Button::Click();
}

SpeedButton::~SpeedButton() {
    if (action_ != nullptr)
        action_->Unfollow(this);
}

void SpeedButton::SetGlyph(const Picture& glyph) {
    // Applied to the whole strip before it is cut, so the first image's corner sets the
    // transparent colour for all of them.
    glyph_ = withTransparentCorner(glyph);
    ApplyGlyph();
}

void SpeedButton::SetNumGlyphs(int count) {
    // The lower bound also keeps GlyphImages from dividing by zero.
    numGlyphs_ = std::clamp(count, 1, 4);
    ApplyGlyph();
}

std::vector<Picture> SpeedButton::GlyphImages() const {
    std::vector<Picture> images;
    if (glyph_.Empty())
        return images;
    // Whole division drops spare columns on the right: 66 pixels for 4 images gives 16 each and
    // leaves out the last 2.
    const int width = glyph_.Width() / numGlyphs_;
    for (int i = 0; i < numGlyphs_; ++i) {
        images.push_back(glyph_.Copy(Rect{i * width, 0, width, glyph_.Height()}));
    }
    return images;
}

void SpeedButton::SetAction(Action* action) {
    followAction(this, action_, action);
}

void SpeedButton::Click() {
    clickOrExecute(OnClick, action_);
}

}  // namespace orv::ui
