#pragma once
// The window system's side started once for the whole test program; a fresh
// application object, with its forms, for each test.

#include "platform/ui/application.h"
#include "tests/support/ui_test.h"

namespace orv::ui::test {

namespace driver = orv::test::driver;

class UiTest : public orv::test::UiTestBase {
protected:
    Application app;
};

}  // namespace orv::ui::test
