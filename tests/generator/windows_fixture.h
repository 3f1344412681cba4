#pragma once
// What the tests of the generator's windows share: one Qt application per test program;
// per test a workspace (machine folder and current directory), a program folder laid
// out as the generator's, a fresh application object and the built-in roster.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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
#include "tests/support/boxes.h"
#include "tests/support/qt_test.h"
#include "tests/support/test_support.h"

namespace orv::generator::test {

namespace fs = std::filesystem;

using ::orv::test::cp;

// The generator's program folder for one test: the splash texts, both templates and
// the emblem, which a test may take away.
class GeneratorFolder {
public:
    explicit GeneratorFolder(const fs::path& path) : folder_(path) {
        folder_.put("splash.ini", ORVENDA_SPLASH_TEXTS);
        folder_.put("_Задание/Орвенда 2006_1.DOc", ORVENDA_TEMPLATE_1);
        folder_.put("_Задание/Орвенда 2006_2.DOc", ORVENDA_TEMPLATE_2);
        emblem_ = runtime::hostPath(EmblemPath());
        WriteEmblem();
    }

    void RemoveEmblem() { fs::remove(emblem_); }
    const fs::path& emblem() const { return emblem_; }

private:
    void WriteEmblem() {
        fs::create_directories(emblem_.parent_path());
        QImage picture(129, 129, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setBrush(Qt::darkBlue);
        painter.drawEllipse(4, 4, 120, 120);
        painter.end();
        if (!picture.save(QString::fromStdString(emblem_.string()), "JPG"))
            throw std::runtime_error("cannot write the test emblem");
    }

    orv::test::ProgramFolder folder_;
    fs::path emblem_;
};

class WindowTest : public orv::test::QtTest {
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
    GeneratorFolder program{workspace.root() / "program"};
    ui::Application app;
};

}  // namespace orv::generator::test
