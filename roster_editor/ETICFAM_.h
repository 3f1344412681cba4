#pragma once
// TETICFAM_Form: the roster editor's splash and main window; its link opens the group
// names window.

#include "ETICvsp.h"

namespace orv::ETICFAM_ {

class TETICFAM_Form : public ETICvsp::TETICvspForm {
public:
    TETICFAM_Form();

    // Runs the group names window modally; when it returns the program ends.
    void ShowNext() override;
    // The large link " Настройка ФАМИЛИЙ".
    void SetupLabel() override;
};

// The main window, created first at program start.
extern TETICFAM_Form* ETICFAM_Form;

}  // namespace orv::ETICFAM_
