// The POSIX choice of "Word.Application": ORVENDA_WORD=builtin|libreoffice|absent, else
// the user's LibreOffice where Writer with its user interface is installed and a display
// is present, else the built-in word processor. LibreOffice asked for but not usable
// (its plugin not installed, or not loading) falls back to the built-in one, with one
// line on standard error saying why.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "automation_builtin.h"
#include "automation_office.h"
#include "automation_posix.h"
#include "common/translation.h"
#include "platform_automation.h"

namespace orv::ole {
namespace {

bool present(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Writer with a user interface: the office's screen plugins beside its program.
bool officeWithScreen() {
    std::error_code error;
    std::filesystem::directory_iterator files(kOfficeProgramFolder, error);
    if (error || !std::filesystem::exists(std::string(kOfficeProgramFolder) + "/swriter", error))
        return false;
    for (const std::filesystem::directory_entry& file : files) {
        if (file.path().filename().string().starts_with("libvclplug_"))
            return true;
    }
    return false;
}

}  // namespace

WordChoice chooseWord(std::string_view setting, WordProcessor wanted, bool officeScreen,
                      bool display) {
    if (setting == "absent")
        return WordChoice::Absent;
    if (setting == "builtin")
        return WordChoice::BuiltIn;
    if (setting == "libreoffice")
        return WordChoice::LibreOffice;
    if (wanted == WordProcessor::Preferred && officeScreen && display)
        return WordChoice::LibreOffice;
    return WordChoice::BuiltIn;
}

void installPlatformAutomation(WordProcessor wanted) {
    // Lives until the program ends, and with it every open document.
    static std::unique_ptr<ComRuntime> runtime;
    const char* setting = std::getenv("ORVENDA_WORD");
    const bool officeScreen = officeWithScreen();
    const WordChoice choice = chooseWord(setting ? setting : "", wanted, officeScreen,
                                         present("DISPLAY") || present("WAYLAND_DISPLAY"));
    if (choice == WordChoice::LibreOffice) {
        std::string why;
        if (office::OfficeBackend* backend = loadOfficePlugin(officePluginPath(), why)) {
            runtime =
                std::make_unique<OfficeComRuntime>(*backend, officeConnection(), officeScreen);
            installComRuntime(runtime.get());
            return;
        }
        std::fprintf(stderr, "%s\n",
                     format(tr("orvenda: LibreOffice cannot be the word processor (%s); the "
                               "built-in word processor makes the documents"),
                            {why})
                         .c_str());
    }
    runtime = std::make_unique<BuiltinComRuntime>();
    installComRuntime(runtime.get());
}

}  // namespace orv::ole
