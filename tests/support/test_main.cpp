// Every test program's main: GoogleTest's, unless the program was started to run one of
// its child tasks (child_process.h).

#include <gtest/gtest.h>

#include "tests/support/child_process.h"

int main(int argc, char** argv) {
    if (const std::optional<int> code = orv::test::runChildTask(argc, argv))
        return *code;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
