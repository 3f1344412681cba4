#include "label.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace orv::ui {

Label::Label(QWidget* parent, const char* name)
    : ClickableControl(parent, name), designedWidth_(width()) {
    AdjustBounds();
}

void Label::BoundsChanged() {
    designedWidth_ = width();
    AdjustBounds();
}

void Label::SetCaption(const std::string& caption) {
    caption_ = caption;
    AdjustBounds();
    update();
}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustBounds();
}

void Label::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    AdjustBounds();
    update();
}

void Label::SetTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

QStringList Label::Lines() const {
    // "&&" shows "&"; a single "&" marks the access key and takes no room.
    QString text = toQString(caption_);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        if (!wordWrap_ || paragraph.isEmpty()) {
            lines.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(designedWidth_);
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

void Label::AdjustBounds() {
    if (!autoSize_)
        return;
    const QFontMetrics metrics(font());
    const QStringList lines = Lines();
    const int height = static_cast<int>(lines.size()) * metrics.height();
    if (wordWrap_) {
        resize(designedWidth_, height);
        return;
    }
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    // An empty caption still takes the room of a blank.
    resize(caption_.empty() ? metrics.horizontalAdvance(u' ') : width, height);
}

void Label::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

void Label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (ownColor && !transparent_)
        painter.fillRect(rect(), ownColor->toQColor());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QFontMetrics metrics(font());
    int top = 0;
    for (const QString& line : Lines()) {
        painter.drawText(0, top + metrics.ascent(), line);
        top += metrics.height();
    }
}

}  // namespace orv::ui
