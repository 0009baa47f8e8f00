// The process side of the emulated Windows, for real: the exit is the
// host's, here the scripted host's exit.

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

TEST(PosixFilesDeathTest, ExitProcessEndsWithTheCode)
{
    EXPECT_EXIT(ExitProcess(1), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(ExitProcess(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
