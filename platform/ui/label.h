#pragma once
// Label: a text on the form. With AutoSize (the default) it takes the size of its
// text; with WordWrap as well, its width stays and its height follows the wrapped
// text, one font height per line. It paints its own colour as background when it has
// one; "&" marks an access key ("&&" shows "&").

#include <string>

#include "control.h"

namespace orv::ui {

class Label : public ClickableControl {
public:
    Label(Component* parent, const char* name);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);

    // The caption as shown: access-key marks taken out.
    std::string ShownText() const;
    // The width given; kept for wrapping whatever AutoSize did.
    int DesignedWidth() const { return designedWidth_; }

    // The backend's: takes the size of the text when AutoSize is on (the width kept
    // with WordWrap), and redraws. Also called when the font in effect changes.
    void AdjustBounds();

protected:
    void BoundsChanged() override;

private:
    std::string caption_;
    int designedWidth_ = 0;
    bool autoSize_ = true;
    bool wordWrap_ = false;
};

}  // namespace orv::ui
