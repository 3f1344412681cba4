/*
 * Stores the caption and bevel settings and asks for a redraw on every set, even when the value is
 * unchanged.
 */
#include "panel.h"

namespace orv::ui {

void Panel::SetCaption(const std::string& caption) {
    caption_ = caption;
    Redraw();
}

void Panel::SetBevelOuter(TBevelCut cut) {
    bevelOuter_ = cut;
    Redraw();
}

void Panel::SetBevelInner(TBevelCut cut) {
    bevelInner_ = cut;
    Redraw();
}

void Panel::SetBevelWidth(int width) {
    bevelWidth_ = width;
    Redraw();
}

}  // namespace orv::ui
