#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/fake_win32.h"

// Clean state for each test: the fake, the recorder, the saver's handles;
// the two pictures in the fake's files.
class SaverTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// The calls that start with one of the given names, in order.
std::vector<std::string> SaverCallsNamed(const std::vector<std::string>& Names);
int QuitRequests();

// A mouse message's lParam for a client position, negative ones included.
LPARAM MousePosition(int X, int Y);
