#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_win32.h"
#include "tests/support/fake_win32_window.h"

// Clean process state for each test: the fake, the recorder, the shell's
// handles and counters, the key table; the two pictures in the fake's files.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// The calls CreateRenderWindow(800, 600, false, 32) makes up to and
// including wglMakeCurrent, and the teardown with every handle held.
std::vector<std::string> WindowedCreationCalls();
std::vector<std::string> FullTeardownCalls();

std::vector<std::string> BoxTexts();
