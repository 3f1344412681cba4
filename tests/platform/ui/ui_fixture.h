#pragma once
// One Qt application for the whole test program; a fresh application object, with its
// forms, for each test.

#include "platform/ui/application.h"
#include "tests/support/qt_test.h"

namespace orv::ui::test {

class UiTest : public orv::test::QtTest {
protected:
    Application app;
};

}  // namespace orv::ui::test
