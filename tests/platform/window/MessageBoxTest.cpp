#include <gtest/gtest.h>

#include "platform/window/MessageBox.h"

// The offscreen video driver cannot show a box: the text must still reach
// someone, converted from Windows-1252.
TEST(MessageBox, FallsBackToStandardError)
{
    testing::internal::CaptureStderr();
    bool shown = platform::ShowMessageBox(nullptr, "Error", "Caf\xE9 broken", platform::MessageBoxKind::Error);
    std::string text = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(shown);
    EXPECT_NE(text.find("Error: Caf\xC3\xA9 broken"), std::string::npos);
}
