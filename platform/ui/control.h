#pragma once
// What every control of the form layer has: the original's component name as its Qt
// object name, absolute bounds in client pixels, font and colour of its own or taken
// from its parent, a hint, and event handlers that run behind the application's guard.

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "color.h"
#include "font.h"
#include "text.h"

namespace orv::ui {

using NotifyEvent = std::function<void()>;

// Forms take all four; grids none or single (a sunken edge).
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

// Runs an event handler as the message loop would: an exception escaping it is shown by
// the application object (see Application::HandleException) and goes no further.
void CallEvent(const NotifyEvent& handler);

// A form's or control's own font and colour; whatever is unset comes from the parent.
class Appearance {
public:
    virtual ~Appearance() = default;
    std::optional<TFont> ownFont;
    std::optional<TColor> ownColor;
};

// The font in effect for a widget: its own, else its nearest parent's, else the default.
TFont FontOf(const QWidget* widget);
// The colour in effect: its own, else its nearest parent's, else `fallback`.
TColor ColorOf(const QWidget* widget, TColor fallback = clBtnFace);
// Gives the widget its own font and hands it to Qt (face, size, text colour).
void ApplyFont(QWidget* widget, const TFont& font);

// Where a control placed on `parent` lives: a form's client area, otherwise `parent`.
QWidget* ClientOf(QWidget* parent);

template <class QtBase>
class Control : public QtBase, public Appearance {
public:
    Control(QWidget* parent, const char* name) : QtBase(ClientOf(parent)) {
        this->setObjectName(QString::fromUtf8(name));
    }

    void SetBounds(int left, int top, int width, int height) {
        this->setGeometry(left, top, width, height);
        BoundsChanged();
    }
    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool visible) { this->setVisible(visible); }
    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }

    std::string Hint() const { return hint_; }
    void SetHint(const std::string& hint) {
        hint_ = hint;
        UpdateToolTip();
    }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show) {
        showHint_ = show;
        UpdateToolTip();
    }

    TFont Font() const { return FontOf(this); }
    void SetFont(const TFont& font) { ApplyFont(this, font); }
    TColor Color() const { return ColorOf(this); }
    void SetColor(TColor color) {
        ownColor = color;
        this->update();
    }

protected:
    // Called after the bounds were set through SetBounds and its kin.
    virtual void BoundsChanged() {}

private:
    void UpdateToolTip() { this->setToolTip(showHint_ ? toQString(hint_) : QString()); }

    std::string hint_;
    bool showHint_ = false;
};

// A plain control that reports a click: the left button pressed on it and released
// over it, as the original's labels, panels and pictures do.
class ClickableControl : public Control<QWidget> {
public:
    using Control::Control;

    NotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace orv::ui
