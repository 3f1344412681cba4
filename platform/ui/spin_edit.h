#pragma once
// SpinEdit: an integer entry with up/down arrows between MinValue and MaxValue. As in
// the original, the user may type a number outside the range (or a lone sign); the
// entry is brought to the nearest bound when the box loses focus. Value never leaves
// the range: a text that is not a number reads as MinValue, an out-of-range number as
// its nearest bound. Equal bounds (0 and 0 at first) leave the value free. Only digits,
// signs and blanks can be typed.

#include <string>

#include "control.h"

namespace orv::ui {

class SpinEdit : public Control {
public:
    SpinEdit(Component* parent, const char* name);

    int MinValue() const { return minValue_; }
    int MaxValue() const { return maxValue_; }
    void SetMinValue(int value);
    void SetMaxValue(int value);
    int Value() const;
    void SetValue(int value);
    // The entry as it stands.
    std::string Text() const;

    // `value` brought into the range.
    int Clamp(int value) const;
    // Whether the entry may hold `text` while typing.
    static bool Typeable(const std::string& text);
    // The entry brought to Value (on leaving the box).
    void Normalize();
    // One step up (positive) or down, within the range.
    void Step(int steps);

private:
    void SetText(const std::string& text);  // the backend's, with Text

    int minValue_ = 0;
    int maxValue_ = 0;
};

}  // namespace orv::ui
