#include "platform/runtime/message_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/boxes.h"

namespace orv::runtime {
namespace {

// The test registration sets ORVENDA_MESSAGE_BOXES=stderr, as for a program started by a
// test: one UTF-8 line a box, its line breaks folded into blanks.
TEST(MessageBox, WithTheSwitchABoxIsOneUtf8LineOnStandardError) {
    testing::internal::CaptureStderr();
    showMessageBox("Kestrune", "\xCD\xE5\xF2 \xF4\xE0\xE9\xEB\xE0.\r\nTwo", BoxIcon::Stop);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kestrune: Нет файла.  Two\n");
}

TEST(MessageBox, ARecorderTakesTheBoxesWhileItLives) {
    testing::internal::CaptureStderr();
    {
        BoxRecorder outer;
        showMessageBox("A", "first", BoxIcon::Information);
        {
            BoxRecorder inner;
            showMessageBox("B", "second", BoxIcon::Warning);
            EXPECT_EQ(inner.take(), (std::vector<ShownBox>{{"B", "second", BoxIcon::Warning}}));
            EXPECT_TRUE(inner.boxes().empty());
        }
        showMessageBox("C", "third\n", BoxIcon::None);
        EXPECT_EQ(outer.boxes(), (std::vector<ShownBox>{{"A", "first", BoxIcon::Information},
                                                        {"C", "third\n", BoxIcon::None}}));
    }
    showMessageBox("D", "fourth", BoxIcon::Stop);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "D: fourth\n");
}

}  // namespace
}  // namespace orv::runtime
