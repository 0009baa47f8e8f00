// Message boxes of the SDL layer, run with no display at all: the text then
// goes to stderr.

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/sdl/sdl_host_fixture.h"

namespace {

// Run with no display at all.
TEST(NoDisplay, ClassFailsAndBoxesGoToStderr)
{
    WNDCLASSA Class = {};
    Class.lpfnWndProc = RecordingProc;
    Class.lpszClassName = "OpenGL";
    EXPECT_EQ(RegisterClassA(&Class), 0);
    EXPECT_EQ(CreateWindowExA(0, "OpenGL", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    MSG Msg;
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));

    testing::internal::CaptureStderr();
    int Result = MessageBoxA(nullptr, "Error opening \"chrome.bmp", "BMP Unit", MB_OK);
    std::string Written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Result, IDOK);
    EXPECT_EQ(Written, "BMP Unit: Error opening \"chrome.bmp\n");
}

}  // namespace
