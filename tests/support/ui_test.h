#pragma once
// The base of window tests that build for every backend of the form layer: the window
// system's side started once for the test program, and the test driver.

#include <gtest/gtest.h>

#include "ui_driver.h"

namespace orv::test {

class UiTestBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { driver::StartWindowSystem(); }
};

}  // namespace orv::test
