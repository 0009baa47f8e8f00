#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "saver/saver_pictures.h"
#include "tests/support/fake_win32.h"

// Clean state for each test: the fake, the recorder, the saver's handles;
// the two pictures in the fake's files.
class SaverTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// Two small pictures for a window made directly.
const SaverPictures& TestPictures();

// How many times PostQuitMessage was called.
int QuitRequests();

// The glVertex2f calls (the rate overlay's corners) since the count was reset.
int FlatVertexCount();
void ResetFlatVertexCount();

// A mouse message's lParam for a client position, negative ones included.
LPARAM MousePosition(int X, int Y);
