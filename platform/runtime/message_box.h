#pragma once
// Message boxes as the programs raise them. With ORVENDA_MESSAGE_BOXES=stderr every
// box is written to standard error as one line "caption: text" and answered at once;
// otherwise the presenter installed by the form layer shows it. Texts are Windows-1251.

#include <string_view>

namespace orv::runtime {

enum class BoxIcon { None, Stop, Information, Warning };

using BoxPresenter = void (*)(std::string_view caption, std::string_view text, BoxIcon icon);

// Installed by the form layer once it can show windows; without one, boxes go to
// standard error.
void setBoxPresenter(BoxPresenter presenter);

void showMessageBox(std::string_view caption, std::string_view text, BoxIcon icon);

}  // namespace orv::runtime
