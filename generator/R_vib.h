#pragma once
// The selection window as the generator makes it, "R_vibForm": a pick makes the
// cadet's individual assignment and his group's common assignment.

#include "generator/vibor.h"

namespace orv::generator {

class TR_vibForm : public TviborForm {
public:
    // Becomes R_vibForm until destroyed.
    TR_vibForm();
    ~TR_vibForm() override;

    // Hidden meanwhile: the individual assignment, then the common one.
    void CadetChosen() override;
    void ScanGroups() override;
    void SetupTitle() override;
};

// The program's selection window; null until created.
extern TR_vibForm* R_vibForm;

}  // namespace orv::generator
