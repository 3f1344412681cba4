#pragma once
// One Qt application for the whole test program; a fresh application object, with its
// forms, for each test.

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/application.h"

namespace orv::ui::test {

class UiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr)
            new QApplication(argc, argv);
    }

    Application app;
};

}  // namespace orv::ui::test
