#pragma once
// A window that hides itself while another task runs shows itself again when that task
// ends, also when it ends in an error: otherwise nothing of the program would be left on
// the screen once the error box is dismissed.

#include "platform/ui/form.h"

namespace orv::generator {

class ShowAgain {
public:
    explicit ShowAgain(ui::Form* form) : form_(form) {}
    ~ShowAgain() { form_->Show(); }
    ShowAgain(const ShowAgain&) = delete;
    ShowAgain& operator=(const ShowAgain&) = delete;

private:
    ui::Form* form_;
};

}  // namespace orv::generator
