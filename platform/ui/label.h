#pragma once
// Label: a text on the form. With AutoSize (the default) it takes the size of its
// text; with WordWrap as well, its width stays and its height follows the wrapped
// text, one font height per line. It paints its own colour as background when it has one and is not
// transparent; "&" marks an access key.

#include <string>

#include "control.h"

namespace orv::ui {

class Label : public ClickableControl {
    Q_OBJECT

public:
    Label(QWidget* parent, const char* name);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

protected:
    void BoundsChanged() override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The caption's lines as drawn: broken at its line breaks and, with WordWrap, at
    // word boundaries within the width. Each line is one font height high.
    QStringList Lines() const;
    void AdjustBounds();

    std::string caption_;
    int designedWidth_ = 0;  // the width given; kept for wrapping whatever AutoSize did
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
};

}  // namespace orv::ui
