// The roster editor Kestrune: the working roster opened at module start, then the
// splash, from which the group names and group composition windows are reached.

#include "ETICFAM_.h"
#include "cursanto_.h"
#include "grup_.h"
#include "grup_nazv.h"
#include "instal_.h"
#include "platform/runtime/modules.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    using namespace orv;
    // Before the modules start, so that their error report can show its box.
    ui::Application application(argc, argv);
    runtime::ModuleList modules({
        {"instal_", instal_::Start, instal_::Finish},
        {"cursanto_", cursanto_::OpenRoster, cursanto_::FinishFile},
    });
    // Nothing is saved at the end: the windows save as they go.
    return modules.run([&application] {
        ETICFAM_::ETICFAM_Form = application.CreateForm<ETICFAM_::TETICFAM_Form>();
        grup_nazv::grupForm = application.CreateForm<grup_nazv::TgrupForm>();
        grup_::cursantForm = application.CreateForm<grup_::TcursantForm>();
        application.Run();
    });
}
