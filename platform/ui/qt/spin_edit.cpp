#include "spin_edit.h"

#include <QLineEdit>

namespace orv::ui {

SpinEdit::SpinEdit(QWidget* parent, const char* name) : Control(parent, name) {
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    lineEdit()->setText(QStringLiteral("0"));
}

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

int SpinEdit::Value() const {
    bool number = false;
    const int typed = lineEdit()->text().trimmed().toInt(&number);
    return Clamp(number ? typed : minValue_);
}

void SpinEdit::SetValue(int value) {
    lineEdit()->setText(QString::number(Clamp(value)));
}

std::string SpinEdit::Text() const {
    return toCp1251(lineEdit()->text());
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
    // Digits and signs only, as typed; the range is enforced on leaving.
    for (QChar c : input) {
        if (!c.isDigit() && c != u'-' && c != u'+' && c != u' ')
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString& input) const {
    input = QString::number(Value());
}

void SpinEdit::stepBy(int steps) {
    SetValue(Value() + steps);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (Clamp(Value() + 1) != Value())
        enabled |= StepUpEnabled;
    if (Clamp(Value() - 1) != Value())
        enabled |= StepDownEnabled;
    return enabled;
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    Normalize();
}

void SpinEdit::Normalize() {
    const QString shown = QString::number(Value());
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

}  // namespace orv::ui
