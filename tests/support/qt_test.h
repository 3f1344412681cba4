#pragma once
// The base of every test that needs Qt widgets: one Qt application for the whole test
// program, made before the first such suite runs and kept to the end (Qt allows one
// per process).

#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "common/cp1251.h"
#include "platform/runtime/paths.h"

namespace orv::test {

class QtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QApplication::instance() != nullptr)
            return;
        static int argc = 1;
        static std::string name = cp1251::toUtf8(runtime::programPath());
        static char* argv[] = {name.data(), nullptr};
        new QApplication(argc, argv);
    }
};

}  // namespace orv::test
