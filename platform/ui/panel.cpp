/*
 * Setting a caption asks for a redraw, even when unchanged.
 */
#include "panel.h"

namespace orv::ui {

void Panel::SetCaption(const std::string& caption) {
    caption_ = caption;
    Redraw();
}

}  // namespace orv::ui
