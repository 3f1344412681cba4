#include "panel.h"

#include <QPainter>

namespace orv::ui {
namespace {

// Draws a bevel of `width` pixels inside `rect` and returns the rect inside it.
QRect drawBevel(QPainter& painter, QRect rect, TBevelCut cut, int width) {
    if (cut == bvNone)
        return rect;
    const QColor light = clBtnHighlight.toQColor();
    const QColor shadow = clBtnShadow.toQColor();
    const QColor topLeft = cut == bvRaised ? light : shadow;
    const QColor bottomRight = cut == bvRaised ? shadow : light;
    for (int i = 0; i < width; ++i) {
        painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
        painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
        painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
        painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

}  // namespace

Panel::Panel(QWidget* parent, const char* name) : ClickableControl(parent, name) {
    SetColor(clBtnFace);
}

void Panel::SetCaption(const std::string& caption) {
    caption_ = caption;
    update();
}

void Panel::SetBevelOuter(TBevelCut cut) {
    bevelOuter_ = cut;
    update();
}

void Panel::SetBevelInner(TBevelCut cut) {
    bevelInner_ = cut;
    update();
}

void Panel::SetBevelWidth(int width) {
    bevelWidth_ = width;
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Color().toQColor());
    QRect inner = drawBevel(painter, rect(), bevelOuter_, bevelWidth_);
    inner = drawBevel(painter, inner, bevelInner_, bevelWidth_);
    if (!caption_.empty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(inner, Qt::AlignCenter | Qt::TextShowMnemonic, toQString(caption_));
    }
}

}  // namespace orv::ui
