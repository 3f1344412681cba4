/*
 * Setters store their value and then have AdjustBounds fit the label again, even when the value is
 * unchanged.
 */
#include "label.h"

namespace orv::ui {

void Label::BoundsChanged() {
    // Recorded first, since AdjustBounds wraps to this width.
    designedWidth_ = Width();
    AdjustBounds();
}

void Label::SetCaption(const std::string& caption) {
    caption_ = caption;
    AdjustBounds();
}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustBounds();
}

void Label::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    AdjustBounds();
}

std::string Label::ShownText() const {
    // "&&" shows "&"; a single "&" marks the access key and takes no room.
    std::string shown;
    for (std::size_t i = 0; i < caption_.size(); ++i) {
        if (caption_[i] != '&') {
            // "A&&B &C" gives "A&B C"; a lone "&" at the very end is dropped.
            shown += caption_[i];
        } else if (i + 1 < caption_.size() && caption_[i + 1] == '&') {
            shown += '&';
            ++i;
        }
    }
    return shown;
}

}  // namespace orv::ui
