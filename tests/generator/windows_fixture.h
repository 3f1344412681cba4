#pragma once
// What the tests of the generator's windows share: one Qt application per test program;
// per test a workspace (machine folder and current directory), a fresh application
// object, the built-in roster, and the emblem beside the test program, which stands in
// the generator's program folder.

#include <gtest/gtest.h>
#include <sys/file.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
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
#include "tests/support/test_support.h"

namespace orv::generator::test {

namespace fs = std::filesystem;

using ::orv::test::cp;

// The emblem beside the test program for the length of one test: present unless taken
// away. Test processes run side by side and share that folder, so each test holds it
// under an exclusive lock.
class EmblemBesideProgram {
public:
    EmblemBesideProgram() {
        const fs::path folder = runtime::hostPath(runtime::programFolder());
        lock_ = ::open((folder / "emblem.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock the emblem beside the test program");
        path_ = runtime::hostPath(EmblemPath());
        if (!fs::exists(path_))
            Write();
    }
    ~EmblemBesideProgram() { ::close(lock_); }
    EmblemBesideProgram(const EmblemBesideProgram&) = delete;
    EmblemBesideProgram& operator=(const EmblemBesideProgram&) = delete;

    void Remove() { fs::remove(path_); }
    const fs::path& path() const { return path_; }

private:
    void Write() {
        fs::create_directories(path_.parent_path());
        QImage picture(129, 129, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setBrush(Qt::darkBlue);
        painter.drawEllipse(4, 4, 120, 120);
        painter.end();
        const fs::path written = path_.string() + ".new";
        if (!picture.save(QString::fromStdString(written.string()), "JPG"))
            throw std::runtime_error("cannot write the test emblem");
        fs::rename(written, path_);
    }

    int lock_ = -1;
    fs::path path_;
};

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "generator_windows_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr)
            new QApplication(argc, argv);
    }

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
    EmblemBesideProgram emblem;
    ui::Application app;
};

}  // namespace orv::generator::test
