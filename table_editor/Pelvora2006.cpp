// The assignment table editor Pelvora2006: the table is loaded before its window
// exists and written back after the window has closed.

#include "platform/automation/platform_automation.h"
#include "platform/runtime/modules.h"
#include "platform/ui/application.h"
#include "resources/pictures/assets.h"
#include "table_editor/PRINT_BIG.h"
#include "table_editor/Pelvora2006main.h"
#include "table_editor/tapes.h"

int main(int argc, char** argv) {
    using namespace orv;
    // First, so that the boxes of a failed start can be shown.
    ui::Application application(argc, argv);
    application.SetIcon(assets::picture(assets::TableEditorIcon));
    ole::installPlatformAutomation();

    runtime::ModuleList modules({
        {"tapes", tapes::LoadTable, tapes::SaveTable},
        {"PRINT_BIG", nullptr, PRINT_BIG::ReleaseWord},
        {"Pelvora2006main"},
    });
    return modules.run([&] {
        application.CreateForm<Pelvora2006main::TPelvora2006Form>();
        application.Run();
    });
}
