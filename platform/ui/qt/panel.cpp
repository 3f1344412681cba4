/*
 * Paints a panel as a filled background, a raised edge and a caption centred inside that edge. The
 * widget reads colour and caption from its Panel at each paint, so Redraw only has to schedule
 * one.
 */
#include "platform/ui/panel.h"

#include <QPainter>

#include "clickable.h"

namespace orv::ui {
namespace qt {
namespace {

// Draws the raised edge of one pixel inside `rect` and returns the rect inside it.
QRect drawRaisedEdge(QPainter& painter, QRect rect) {
    const QColor light = ToQColor(clBtnHighlight);
    const QColor shadow = ToQColor(clBtnShadow);
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, light);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), light);
    // Drawn after the light sides, so the shadow wins the top-right and bottom-left corners. A 100
    // by 40 rect at 0, 0 gets its shadow on row 39 and column 99, leaving 98 by 38 inside.
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, shadow);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), shadow);
    return rect.adjusted(1, 1, -1, -1);
}

class PanelWidget : public ClickableWidget {
public:
    explicit PanelWidget(Panel* panel) : ClickableWidget(panel), panel_(panel) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(panel_->Color()));
        const QRect inner = drawRaisedEdge(painter, rect());
        if (!panel_->Caption().empty()) {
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

Panel::Panel(Component* parent, const char* name) : ClickableControl(parent, name) {
    QWidget* widget = new qt::PanelWidget(this);
    // The widget is passed a second time as the container, so the children's widgets go directly
    // into it.
    SetNative(qt::MakeNative(this, widget, widget));
    SetColor(clBtnFace);
}

void Panel::Redraw() {
    qt::WidgetOf(this)->update();
}

}  // namespace orv::ui
