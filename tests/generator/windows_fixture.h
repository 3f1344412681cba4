#pragma once
// What the tests of the generator's windows share: the window system started once per
// test program; per test a workspace (machine folder and current directory), a program folder laid
// out as the generator's, no stored settings, a fresh application object and the built-in
// roster.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp1251.h"
#include "generator/installed_files.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/paths.h"
#include "platform/ui/application.h"
#include "roster_editor/cursanto_.h"
#include "stored_settings.h"
#include "tests/support/boxes.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_test.h"

namespace orv::generator::test {

namespace fs = std::filesystem;

using ::orv::test::cp;

// The generator's program folder for one test: the splash texts, both templates and
// the emblem, which a test may take away.
class GeneratorFolder {
public:
    explicit GeneratorFolder(const fs::path& path) : folder_(path) {
        // UTF-8 paths: on Windows a narrow path is read in the ANSI code page.
        using orv::test::utf8Path;
        folder_.put("splash.ini", utf8Path(ORVENDA_SPLASH_TEXTS));
        folder_.put(utf8Path("_Задание/Орвенда 2006_1.DOc"), utf8Path(ORVENDA_TEMPLATE_1));
        folder_.put(utf8Path("_Задание/Орвенда 2006_2.DOc"), utf8Path(ORVENDA_TEMPLATE_2));
        emblem_ = runtime::hostPath(EmblemPath());
        WriteEmblem();
    }

    void RemoveEmblem() { fs::remove(emblem_); }
    const fs::path& emblem() const { return emblem_; }

private:
    // The emblem the build draws, 129 × 129.
    void WriteEmblem() {
        fs::create_directories(emblem_.parent_path());
        fs::copy_file(orv::test::utf8Path(ORVENDA_EMBLEM), emblem_,
                      fs::copy_options::overwrite_existing);
    }

    orv::test::ProgramFolder folder_;
    fs::path emblem_;
};

namespace driver = orv::test::driver;

class WindowTest : public orv::test::UiTestBase {
protected:
    WindowTest() { cursanto_::StartBuiltIn(); }

    using Boxes = std::vector<runtime::ShownBox>;

    // The boxes raised while `body` runs.
    template <typename Body>
    static Boxes boxesOf(Body&& body) {
        runtime::BoxRecorder recorder;
        body();
        return recorder.take();
    }
    // The error box for `message`, with the program's name as caption.
    runtime::ShownBox errorBox(const std::string& message) const {
        return {app.Title(), ui::ExceptionMessageText(message), runtime::BoxIcon::Stop};
    }

    orv::test::TempWorkspace workspace;
    FreshSettings settings;
    GeneratorFolder program{workspace.root() / "program"};
    ui::Application app;
};

}  // namespace orv::generator::test
