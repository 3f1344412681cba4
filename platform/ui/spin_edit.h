#pragma once
// SpinEdit: an integer entry with up/down arrows between MinValue and MaxValue. As in
// the original, the user may type a number outside the range (or a lone sign); the
// entry is brought to the nearest bound when the box loses focus. Value never leaves
// the range: a text that is not a number reads as MinValue, an out-of-range number as
// its nearest bound.

#include <QAbstractSpinBox>

#include <string>

#include "control.h"

namespace orv::ui {

class SpinEdit : public Control<QAbstractSpinBox> {
    Q_OBJECT

public:
    SpinEdit(QWidget* parent, const char* name);

    int MinValue() const { return minValue_; }
    int MaxValue() const { return maxValue_; }
    void SetMinValue(int value);
    void SetMaxValue(int value);
    int Value() const;
    void SetValue(int value);
    std::string Text() const;

protected:
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int Clamp(int value) const;
    void Normalize();

    int minValue_ = 0;
    int maxValue_ = 0;
};

}  // namespace orv::ui
