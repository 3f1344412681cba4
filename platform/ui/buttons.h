#pragma once
// Buttons: Button (a push button; "&" marks the access key), BitBtn (a button with a
// glyph; of the close kind it closes its form, which ends a modal form's run with
// mrCancel) and SpeedButton (a flat button that takes no focus, with a glyph of up to
// four images side by side: normal, disabled, pressed, down).
// A button bound to an action shows the action's caption and hint and executes it
// when clicked and no OnClick of its own is set.

#include <QImage>
#include <QPushButton>
#include <QToolButton>

#include <string>

#include "control.h"

namespace orv::ui {

class Action;

class Button : public Control<QPushButton> {
    Q_OBJECT

public:
    Button(QWidget* parent, const char* name);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetAction(Action* action);
    Action* GetAction() const { return action_; }

    NotifyEvent OnClick;

protected:
    // What a press does; runs behind the application's guard.
    virtual void Click();

private:
    Action* action_ = nullptr;
};

enum TBitBtnKind { bkCustom, bkClose };

class BitBtn : public Button {
    Q_OBJECT

public:
    BitBtn(QWidget* parent, const char* name);

    TBitBtnKind Kind() const { return kind_; }
    // The close kind brings the standard close glyph, and the caption "&Close" when
    // the button has none yet.
    void SetKind(TBitBtnKind kind);

protected:
    void Click() override;

private:
    TBitBtnKind kind_ = bkCustom;
};

class SpeedButton : public Control<QToolButton> {
    Q_OBJECT

public:
    SpeedButton(QWidget* parent, const char* name);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // The glyph: NumGlyphs images of equal width side by side. In a picture without an
    // alpha channel the colour of the bottom left pixel is transparent.
    void SetGlyph(const QImage& glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int count);

    void SetAction(Action* action);
    Action* GetAction() const { return action_; }

    NotifyEvent OnClick;

private:
    void Click();
    void UpdateIcon();

    QImage glyph_;
    int numGlyphs_ = 1;
    Action* action_ = nullptr;
};

}  // namespace orv::ui
