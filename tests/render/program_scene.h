/*
 * Runs each test against the program's real drawing code in a fresh offscreen context and reads
 * the frames back. The fixture steers the program through its globals: the helpers set the grid
 * size, a key or the clock, then call the function that acts on it. The context has to be open
 * before any of them draws, and it is closed after each test.
 */
#pragma once

// The program's own set-up, as its window would run it, in an offscreen
// context: viewport first, then InitRenderer with the generated pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "common/shared_state.h"
#include "iso/lattice.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "tests/render/offscreen_scene.h"
#include "tools/png_writer.h"
#include "tests/render/ray_oracle.h"
#include "tests/support/fake_win32.h"
#include "tests/support/fake_win32_files.h"

class ProgramScene : public ::testing::Test {
protected:
    void SetUp() override { StartProgram(800, 600); }
    void TearDown() override { CloseOffscreen(); }

    void StartProgram(int Width, int Height)
    {
        // A failed ASSERT only leaves this function. Called from SetUp, the fatal failure also
        // makes gtest skip the test body.
        ASSERT_TRUE(OpenOffscreen(Width, Height));
        FakeWin32::Reset();
        ASSERT_TRUE(FakeWin32::AddFileFromDisk("chrome.bmp", PicturePath("chrome.bmp")));
        ASSERT_TRUE(FakeWin32::AddFileFromDisk("background.bmp", PicturePath("background.bmp")));
        // The tests' own copies, read by LoadPicture rather than through the fake files.
        ASSERT_TRUE(LoadPicture(PicturePath("chrome.bmp"), Chrome));
        ASSERT_TRUE(LoadPicture(PicturePath("background.bmp"), Background));
        // The key flags are global and PressKey does not clear them itself, so each start begins
        // with none held.
        std::memset(Keys, 0, sizeof Keys);
        ResizeViewport(Width, Height);
        InitRenderer();
    }

    // What the window does on WM_SIZE.
    void ResizeWindow(int Width, int Height)
    {
        ASSERT_TRUE(ResizeOffscreen(Width, Height));
        ResizeViewport(Width, Height);
    }

    void SetGridSize(int32_t Size)
    {
        // The size must be set first, since the lattice is rebuilt for it.
        GridSize = Size;
        BuildLattice();
    }

    void PressKey(int Key)
    {
        Keys[Key] = true;
        HandleKeys();
    }

    FrameImage DrawAt(int32_t Time)
    {
        ElapsedTime = Time;
        DrawFrame();
        return ReadFrame();
    }

    static void SaveArtifact(const FrameImage& Frame, const std::string& Name)
    {
        // The result is ignored because the directory usually exists already; if it cannot be
        // made, WritePng reports it.
        mkdir(GLIMMERAX_ARTIFACT_DIR, 0755);
        const std::string Path = std::string(GLIMMERAX_ARTIFACT_DIR) + "/" + Name + ".png";
        // Opaque, as a window shows it: the clear colour's alpha 0 is not seen.
        std::vector<uint8_t> Opaque = Frame.Rgba;
        for (size_t I = 3; I < Opaque.size(); I += 4) Opaque[I] = 255;
        EXPECT_TRUE(WritePng(Path, Opaque.data(), Frame.Width, Frame.Height)) << Path;
        std::printf("frame written to %s\n", Path.c_str());
    }

    BmpPicture Chrome;
    BmpPicture Background;
};
