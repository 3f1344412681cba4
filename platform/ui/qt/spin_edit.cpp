/*
 * Shows a number entry with arrows on a QAbstractSpinBox that knows only the text. Typing is
 * filtered by validate, the arrows go through SpinEdit::Step, and leaving the entry calls
 * Normalize; each time the number is read afresh from the text, so there is no second copy to keep
 * in step.
 */
#include "platform/ui/spin_edit.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include "parts.h"

namespace orv::ui {
namespace qt {
namespace {

// The entry and its arrows; what may be typed and the range are the layer's.
class SpinEditWidget : public QAbstractSpinBox {
public:
    explicit SpinEditWidget(SpinEdit* spin)
        : QAbstractSpinBox(ContainerOf(spin->Parent())), spin_(spin) {
        setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
        lineEdit()->setText(QStringLiteral("0"));
    }

    // QAbstractSpinBox keeps lineEdit() protected; SpinEdit reads and writes its text through
    // this.
    QLineEdit* entry() const { return lineEdit(); }

protected:
    QValidator::State validate(QString& input, int&) const override {
        // Digits and signs only, as typed; the range is enforced on leaving.
        return SpinEdit::Typeable(toCp1251(input)) ? QValidator::Acceptable : QValidator::Invalid;
    }
    void fixup(QString& input) const override { input = QString::number(spin_->Value()); }
    void stepBy(int steps) override { spin_->Step(steps); }
    // An arrow is live when one step would change the clamped value: in 1..5 at 5, Clamp(6) is 5,
    // so up is off, while Clamp(4) is 4, so down is on.
    StepEnabled stepEnabled() const override {
        StepEnabled enabled = StepNone;
        const int value = spin_->Value();
        if (spin_->Clamp(value + 1) != value)
            enabled |= StepUpEnabled;
        if (spin_->Clamp(value - 1) != value)
            enabled |= StepDownEnabled;
        return enabled;
    }
    void focusOutEvent(QFocusEvent* event) override {
        QAbstractSpinBox::focusOutEvent(event);
        // With a range of 1..10, a typed 50 becomes 10 and an empty entry becomes 1.
        spin_->Normalize();
    }

private:
    SpinEdit* spin_;
};

}  // namespace
}  // namespace qt

// Text and SetText reach straight into the widget, so neither may be called before SetNative.
SpinEdit::SpinEdit(Component* parent, const char* name) : Control(parent, name) {
    SetNative(qt::MakeNative(this, new qt::SpinEditWidget(this)));
}

std::string SpinEdit::Text() const {
    return toCp1251(qt::WidgetAs<qt::SpinEditWidget>(this)->entry()->text());
}

void SpinEdit::SetText(const std::string& text) {
    qt::WidgetAs<qt::SpinEditWidget>(this)->entry()->setText(toQString(text));
}

}  // namespace orv::ui
