#include "_ETIC.h"

#include <stdexcept>

#include "generator/R_vib.h"
#include "generator/show_again.h"
#include "platform/ui/application.h"

namespace orv::generator {

T_ETICForm::T_ETICForm() : TETICForm("_ETICForm") {
    SetClientSize(493, 442);
}

void T_ETICForm::ShowNext() {
    const ShowAgain showSplash(this);
    if (R_vibForm == nullptr)
        throw std::logic_error("The selection window was not created");
    R_vibForm->ShowModal();
}

void T_ETICForm::SetupLabel() {
    Label3->SetWidth(460);
    // Without a title in the installation the program's own name stands in.
    const std::string& title = Texts().title;
    Label3->SetCaption(title.empty() ? ui::Application::Instance()->Title() : title);
}

}  // namespace orv::generator
