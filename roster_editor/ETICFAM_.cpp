/*
 * Supplies the two steps the splash base leaves open: running the group names window modally while
 * the splash is hidden, and enlarging the link label on each activation.
 */
#include "ETICFAM_.h"

#include "common/cp1251.h"
#include "grup_nazv.h"

namespace orv::ETICFAM_ {

TETICFAM_Form* ETICFAM_Form = nullptr;

TETICFAM_Form::TETICFAM_Form() : TETICvspForm("ETICFAM_Form") {}

void TETICFAM_Form::ShowNext() {
    Hide();
    grup_nazv::grupForm->ShowModal();
    // The main window: closing it ends the program.
    Close();
}

void TETICFAM_Form::SetupLabel() {
    ui::TFont font = Label3->Font();
    font.height = 40;
    Label3->SetFont(font);
    Label3->SetWidth(460);
    Label3->SetCaption(cp1251::fromUtf8(" Настройка ФАМИЛИЙ"));
}

}  // namespace orv::ETICFAM_
