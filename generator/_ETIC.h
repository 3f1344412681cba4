#pragma once
// The generator's splash as the program makes it, the main window "_ETICForm": its
// continue label shows the program title and leads to the selection window.

#include "generator/ETIC.h"

namespace orv::generator {

class T_ETICForm : public TETICForm {
public:
    T_ETICForm();

    // Runs the selection window modally; the splash is shown again when it closes,
    // also when it could not run.
    void ShowNext() override;
    // The continue label, 460 pixels wide, shows the program title.
    void SetupLabel() override;
};

}  // namespace orv::generator
