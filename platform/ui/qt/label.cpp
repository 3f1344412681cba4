/*
 * Draws a caption as one or more lines of text and, with autosizing on, fits the widget to them.
 * Painting and AdjustBounds both split the text through linesOf with the widget's font, so the
 * measured size matches what is drawn. A font change leads to AdjustBounds through changeEvent,
 * and the constructor calls it once the native part is set.
 */
#include "platform/ui/label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

#include "clickable.h"

namespace orv::ui {
namespace qt {
namespace {

// The caption's lines as drawn: broken at its line breaks and, with WordWrap, at word
// boundaries within the designed width. Each line is one font height high.
QStringList linesOf(const Label& label, const QFont& font) {
    const QString text = toQString(label.ShownText());
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        // An empty paragraph stays a line of its own: "A\n\nB" gives three lines, so the gap keeps
        // its height.
        if (!label.WordWrap() || paragraph.isEmpty()) {
            lines.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the start and length are read, since it decides where
            // the line breaks.
            line.setLineWidth(label.DesignedWidth());
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

class LabelWidget : public ClickableWidget {
public:
    explicit LabelWidget(Label* label) : ClickableWidget(label), label_(label) {}

protected:
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            label_->AdjustBounds();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!label_->ParentColor())
            painter.fillRect(rect(), ToQColor(label_->Color()));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        const QFontMetrics metrics(font());
        int top = 0;
        for (const QString& line : linesOf(*label_, font())) {
            // drawText takes the baseline, not the top: with ascent 12 and height 15, three lines
            // go at 12, 27 and 42.
            painter.drawText(0, top + metrics.ascent(), line);
            top += metrics.height();
        }
    }

private:
    Label* label_;
};

}  // namespace
}  // namespace qt

Label::Label(Component* parent, const char* name) : ClickableControl(parent, name) {
    QWidget* widget = new qt::LabelWidget(this);
    SetNative(qt::MakeNative(this, widget));
    // Taken before AdjustBounds can resize the widget: wrapping uses this width, not the current
    // one, which autosizing may have narrowed.
    designedWidth_ = widget->width();
    AdjustBounds();
}

void Label::AdjustBounds() {
    QWidget* widget = qt::WidgetOf(this);
    if (widget == nullptr)
        return;
    // Comes before the autosize check, as a label of fixed size needs the repaint too.
    widget->update();
    if (!autoSize_)
        return;
    const QFontMetrics metrics(widget->font());
    const QStringList lines = qt::linesOf(*this, widget->font());
    const int height = static_cast<int>(lines.size()) * metrics.height();
    if (wordWrap_) {
        widget->resize(designedWidth_, height);
        return;
    }
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    // An empty caption still takes the room of a blank.
    widget->resize(caption_.empty() ? metrics.horizontalAdvance(u' ') : width, height);
}

}  // namespace orv::ui
