#pragma once
// The widget of a label, a panel or a picture: it reports a click (the left button
// pressed on it and released over it) to its control's OnClick.

#include <QWidget>

#include "parts.h"
#include "platform/ui/control.h"

namespace orv::ui::qt {

class ClickableWidget : public QWidget {
public:
    explicit ClickableWidget(ClickableControl* control)
        : QWidget(ContainerOf(control->Parent())), control_(control) {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    ClickableControl* control_;

private:
    bool pressed_ = false;
};

}  // namespace orv::ui::qt
