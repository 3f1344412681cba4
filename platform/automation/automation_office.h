#pragma once
// "Word.Application" served by the user's LibreOffice (Linux): the object system over the
// LibreOffice plugin (office.h). Looking up the running instance attaches to the suite's
// office on its pipe; a new instance starts that office. The automation objects take
// the same members and arguments as the built-in server's, log them to ORVENDA_WORD_LOG
// alike (they answer by its member table), and fail with the same texts for the same faults; what
// only the office can get wrong is reported with the office's own message.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/automation.h"
#include "platform/automation/office.h"

namespace orv::ole {

// Where the programs look for the plugin: liborvenda-libreoffice.so in their
// installation folder, the parent of each program's folder.
std::string officePluginPath();

// The plugin's backend, or null with the reason in `why` (UTF-8).
office::OfficeBackend* loadOfficePlugin(const std::string& path, std::string& why);

// The suite's office for this machine folder: its pipe, its own profile in the machine
// folder, with a screen when there is a display.
office::Connection officeConnection();
// The same for the machine folder `machine`.
office::Connection officeConnection(const std::filesystem::path& machine);

class OfficeComRuntime : public ComRuntime {
public:
    // `officeScreen`: whether the office has a user interface to show documents in; on a
    // display without one, the user is told that nothing shows them.
    OfficeComRuntime(office::OfficeBackend& backend, office::Connection connection,
                     bool officeScreen = true);

    std::string classIdFromProgId(std::string_view progId) override;
    std::int32_t getActiveObject(const std::string& classId, DispatchPtr& object) override;
    DispatchPtr createInstance(const std::string& classId) override;

    // One office attached to, with what this program added to it.
    struct Session;

private:
    // A session on `office`, and its application object.
    void open(std::shared_ptr<office::Office> office);

    office::OfficeBackend& backend_;
    office::Connection connection_;
    bool officeScreen_;
    std::shared_ptr<bool> toldNothingShows_ = std::make_shared<bool>(false);  // once per run
    std::shared_ptr<Session> running_;
    DispatchPtr application_;
};

}  // namespace orv::ole
