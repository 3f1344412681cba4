#pragma once
// TcentrForm: the base of the roster editor's splash; its one behaviour is to centre
// the window on the screen whenever it is activated.

#include "platform/ui/form.h"

namespace orv::centr {

class TcentrForm : public ui::Form {
public:
    explicit TcentrForm(const char* name);

    // Centres the window's outer bounds on the screen (integer division).
    void FormActivate();
};

}  // namespace orv::centr
