/*
 * Keeps the rules of a number entry whose only stored state is its text and its two bounds. Value
 * parses and clamps the text on every call, and SetValue, Step and Normalize write the result back
 * as plain digits.
 */
#include "spin_edit.h"

#include <charconv>

namespace orv::ui {
namespace {

// The entry as a number: blanks around it allowed, a sign before it; none otherwise.
bool parseNumber(const std::string& text, int& number) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const std::size_t last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars takes a minus but no plus, so the plus is skipped here; the check keeps "+-5"
    // from passing as -5.
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '-')
            return false;
    }
    const auto [stop, error] = std::from_chars(begin, end, number);
    // The whole text must be used up: " +12 " gives 12, while "1-2" and "3 4" fail. A number too
    // large for int fails as well.
    return error == std::errc() && stop == end;
}

}  // namespace

void SpinEdit::SetMinValue(int value) {
    minValue_ = value;
    Normalize();
}

void SpinEdit::SetMaxValue(int value) {
    maxValue_ = value;
    Normalize();
}

int SpinEdit::Clamp(int value) const {
    // Equal bounds (0..0 at first) leave the value free.
    if (maxValue_ == minValue_)
        return value;
    if (value < minValue_)
        return minValue_;
    if (value > maxValue_)
        return maxValue_;
    return value;
}

// A text that is no number counts as the lower bound: in 1..10, "" and "-" give 1, and "50" gives
// 10.
int SpinEdit::Value() const {
    int typed = 0;
    return Clamp(parseNumber(Text(), typed) ? typed : minValue_);
}

void SpinEdit::SetValue(int value) {
    SetText(std::to_string(Clamp(value)));
}

// Checks characters, not order, so a half-typed "-" or an empty entry is let through.
bool SpinEdit::Typeable(const std::string& text) {
    for (char c : text) {
        if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != ' ')
            return false;
    }
    return true;
}

// Compares texts, not numbers, so "007" is rewritten as "7"; an entry already in that form is left
// untouched.
void SpinEdit::Normalize() {
    const std::string shown = std::to_string(Value());
    if (Text() != shown)
        SetText(shown);
}

void SpinEdit::Step(int steps) {
    SetValue(Value() + steps);
}

}  // namespace orv::ui
