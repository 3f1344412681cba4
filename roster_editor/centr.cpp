/*
 * Centres a form on activation; FormActivate is not virtual, so a derived form hooks its own
 * handler.
 */
#include "centr.h"

#include "platform/ui/application.h"

namespace orv::centr {

TcentrForm::TcentrForm(const char* name) : Form(name) {
    OnActivate = [this] { FormActivate(); };
}

void TcentrForm::FormActivate() {
    SetLeft((ui::Screen::Width() - Width()) / 2);
    SetTop((ui::Screen::Height() - Height()) / 2);
}

}  // namespace orv::centr
