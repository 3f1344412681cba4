// The assignment generator Orvenda_5a: after the splash the user picks a group and a
// cadet, and the generator makes his individual assignment and his group's common one.

#include "common/cp1251.h"
#include "generator/R_vib.h"
#include "generator/_ETIC.h"
#include "generator/common_assignment.h"
#include "generator/individual_assignment.h"
#include "generator/pechnac.h"
#include "generator/reestr_.h"
#include "platform/automation/platform_automation.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modules.h"
#include "platform/ui/application.h"
#include "resources/pictures/assets.h"
#include "roster_editor/cursanto_.h"
#include "table_editor/tapes.h"

int main(int argc, char** argv) {
    using namespace orv;
    // First, so that the run time's boxes can show from the first module on.
    ui::Application application(argc, argv);
    application.SetIcon(assets::picture(assets::GeneratorIcon));
    ole::installPlatformAutomation();
    // The roster the roster editor exported for us, before any module starts: a unit
    // that does not read ends the program here, with nothing shown or written.
    try {
        cursanto_::ReadExportedRoster();
    } catch (const text_fam_unit::UnitError& error) {
        runtime::showMessageBox(application.Title(),
                                cp1251::fromUtf8(text_fam_unit::unreadableUnitMessage(error)),
                                runtime::BoxIcon::Stop);
        return 1;
    }

    // Start code in this order, end code in the reverse one: the Word references go
    // first, then the table, then "zadan" and "pecats".
    runtime::ModuleList modules({
        {"reestr_ pecats", reestr_::StartPrintGain, reestr_::FinishPrintGain},
        {"reestr_ zadan", reestr_::StartZadan, reestr_::FinishZadan},
        {"cursanto_", cursanto_::StartBuiltIn},
        {"nagruzka"},
        {"tapes", tapes::LoadTable, tapes::SaveTable},
        {"individual_assignment", nullptr, individual_assignment::ReleaseWord},
        {"common_assignment", nullptr, common_assignment::ReleaseWord},
        {"ETIC"},
        {"_ETIC"},
        {"pechnac"},
        {"vibor"},
        {"R_vib"},
    });
    return modules.run([&] {
        application.CreateForm<generator::T_ETICForm>();  // the main window
        application.CreateForm<generator::TPechNacForm>();
        application.CreateForm<generator::TR_vibForm>();  // sets itself up at once
        application.Run();
    });
}
