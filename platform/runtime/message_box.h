#pragma once
// Message boxes as the programs raise them. With ORVENDA_MESSAGE_BOXES=stderr every
// box is written to standard error as one line "caption: text" and answered at once;
// otherwise the presenter installed by the form layer shows it. Texts are Windows-1251.
// A BoxRecorder, while it lives, takes every box instead (tests that run the programs'
// code in their own process read the boxes from it).

#include <string>
#include <string_view>
#include <vector>

namespace orv::runtime {

enum class BoxIcon { None, Stop, Information, Warning };

using BoxPresenter = void (*)(std::string_view caption, std::string_view text, BoxIcon icon);

// Installed by the form layer once it can show windows; without one, boxes go to
// standard error.
void setBoxPresenter(BoxPresenter presenter);

void showMessageBox(std::string_view caption, std::string_view text, BoxIcon icon);

struct ShownBox {
    std::string caption;
    std::string text;
    BoxIcon icon = BoxIcon::None;
    bool operator==(const ShownBox&) const = default;
};

// Keeps every box raised while it lives, in order, and answers each at once (tests
// only). Recorders nest: the newest one takes the boxes.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    // The boxes recorded so far, leaving none.
    std::vector<ShownBox> take();

private:
    friend void showMessageBox(std::string_view, std::string_view, BoxIcon);
    BoxRecorder* previous_;
    std::vector<ShownBox> boxes_;
};

}  // namespace orv::runtime
