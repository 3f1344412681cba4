/*
 * Paints a panel from the component's current properties: background, outer bevel, inner bevel,
 * then the caption in what is left. The widget keeps no copy of colour, bevels or caption, so a
 * change shows once Redraw has queued a new paint. The same widget serves as the container, which
 * places child controls on the panel itself.
 */
#include "platform/ui/panel.h"

#include <QPainter>

#include "clickable.h"

namespace orv::ui {
namespace qt {
namespace {

// Draws a bevel of `width` pixels inside `rect` and returns the rect inside it.
QRect drawBevel(QPainter& painter, QRect rect, TBevelCut cut, int width) {
    // Without a cut nothing is drawn and no room is taken, whatever the width.
    if (cut == bvNone)
        return rect;
    const QColor light = ToQColor(clBtnHighlight);
    const QColor shadow = ToQColor(clBtnShadow);
    const QColor topLeft = cut == bvRaised ? light : shadow;
    const QColor bottomRight = cut == bvRaised ? shadow : light;
    // Each turn draws a ring one pixel thick and shrinks the rect by one on every side: 100 by 40
    // with width 2 comes back as 96 by 36 at (2, 2). The bottom and right edges come last, so they
    // own the two corners they share with the light or dark opposite sides.
    for (int i = 0; i < width; ++i) {
        painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
        painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
        painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
        painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

class PanelWidget : public ClickableWidget {
public:
    explicit PanelWidget(Panel* panel) : ClickableWidget(panel), panel_(panel) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(panel_->Color()));
        QRect inner = drawBevel(painter, rect(), panel_->BevelOuter(), panel_->BevelWidth());
        inner = drawBevel(painter, inner, panel_->BevelInner(), panel_->BevelWidth());
        if (!panel_->Caption().empty()) {
            // The palette's current colour group follows the widget's state, so a disabled panel
            // draws its caption in the disabled colour.
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(inner, Qt::AlignCenter | Qt::TextShowMnemonic,
                             toQString(panel_->Caption()));
        }
    }

private:
    Panel* panel_;
};

}  // namespace
}  // namespace qt

// The native part must be set before anything can call Redraw, which uses the widget without a
// null check.
Panel::Panel(Component* parent, const char* name) : ClickableControl(parent, name) {
    QWidget* widget = new qt::PanelWidget(this);
    SetNative(qt::MakeNative(this, widget, widget));
    SetColor(clBtnFace);
}

void Panel::Redraw() {
    qt::WidgetOf(this)->update();
}

}  // namespace orv::ui
