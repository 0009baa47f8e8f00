// The file side of the SDL layer's Win32 slice, for real: POSIX files read
// through the Win32 calls, and the reader on top of them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "texture/bmp.h"

// Boxes are the message-box area's, which needs SDL; here they are only noted.
std::vector<std::string> ShownTexts;

extern "C" int WINAPI MessageBoxA(HWND, LPCSTR lpText, LPCSTR, UINT)
{
    ShownTexts.push_back(lpText);
    return IDOK;
}

namespace {

std::string TempPath(const char* Leaf) { return ::testing::TempDir() + Leaf; }

TEST(PosixFiles, OpenReadAndClose)
{
    std::string Path = TempPath("glimmerax_posix_files.bin");
    {
        std::ofstream Out(Path, std::ios::binary);
        Out << "0123456789";
    }
    HANDLE File = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(File, INVALID_HANDLE_VALUE);
    ASSERT_NE(File, nullptr);
    char Buffer[16] = {};
    DWORD Read = 99;
    // Reads continue from the current position; the end delivers what is left, then nothing.
    EXPECT_TRUE(ReadFile(File, Buffer, 4, &Read, nullptr));
    EXPECT_EQ(Read, 4u);
    EXPECT_EQ(std::string(Buffer, 4), "0123");
    EXPECT_TRUE(ReadFile(File, Buffer, 16, &Read, nullptr));
    EXPECT_EQ(Read, 6u);
    EXPECT_EQ(std::string(Buffer, 6), "456789");
    EXPECT_TRUE(ReadFile(File, Buffer, 16, &Read, nullptr));
    EXPECT_EQ(Read, 0u);
    EXPECT_TRUE(CloseHandle(File));
    std::remove(Path.c_str());
}

TEST(PosixFiles, WhatCannotBeOpenedIsAnInvalidHandle)
{
    for (std::string Path : {std::string("/nonexistent/glimmerax.bmp"), ::testing::TempDir()}) {
        SCOPED_TRACE(Path);
        EXPECT_EQ(CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
    }
}

TEST(PosixFiles, GeneratedChromeLoadsThroughTheRealFiles)
{
    std::string Path = std::string(GLIMMERAX_PICTURE_DIR) + "/chrome.bmp";
    std::ifstream Stream(Path, std::ios::binary);
    std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
    ASSERT_EQ(Bytes.size(), 54u + 256u * 256u * 3u);
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    LoadBmp(Path.c_str(), Width, Height, Pixels);
    ASSERT_NE(Pixels, nullptr);
    EXPECT_EQ(Width, 256);
    EXPECT_EQ(Height, 256);
    for (size_t P = 0; P < 256u * 256u; P++) {
        ASSERT_EQ(Pixels[3 * P], Bytes[54 + 3 * P + 2]) << P;
        ASSERT_EQ(Pixels[3 * P + 1], Bytes[54 + 3 * P + 1]) << P;
        ASSERT_EQ(Pixels[3 * P + 2], Bytes[54 + 3 * P]) << P;
    }
    free(Pixels);  // the program keeps its buffers; the test need not
}

TEST(PosixFiles, MissingFileFailsTheLoad)
{
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    ShownTexts.clear();
    LoadBmp("/nonexistent/chrome.bmp", Width, Height, Pixels);
    EXPECT_EQ(ShownTexts, std::vector<std::string>{"Error opening \"/nonexistent/chrome.bmp"});
    EXPECT_EQ(Pixels, nullptr);
}

}  // namespace
