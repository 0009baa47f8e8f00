// The file side of the emulated Windows, for real: POSIX files read
// through the Win32 calls, and the reader on top of them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "texture/bmp.h"

// Boxes are the message-box area's, which needs a host's box; here they are
// only noted.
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

// Only plain files open: a FIFO with no writer would block a plain open
// forever, and a device never ends. Refused at once, not waited on.
TEST(PosixFiles, OnlyPlainFilesOpen)
{
    std::string Fifo = TempPath("glimmerax_fifo.bmp");
    std::remove(Fifo.c_str());
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    for (std::string Path : {Fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(Path);
        EXPECT_EQ(CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
    }
    // Through the reader: the box of a file that cannot be opened.
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    ShownTexts.clear();
    LoadBmp(Fifo.c_str(), Width, Height, Pixels);
    EXPECT_EQ(ShownTexts, std::vector<std::string>{"Error opening \"" + Fifo});
    EXPECT_EQ(Pixels, nullptr);
    std::remove(Fifo.c_str());
}

// The size of a plain file, past 4 GB too (a sparse file costs no disk),
// and reads from the handle still block as a plain file's do.
TEST(PosixFiles, FileSizeInTwoHalves)
{
    std::string Path = TempPath("glimmerax_sparse.bin");
    int Descriptor = open(Path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(Descriptor, 0);
    ASSERT_EQ(ftruncate(Descriptor, (off_t(5) << 30) + 7), 0);
    close(Descriptor);
    HANDLE File = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(File, INVALID_HANDLE_VALUE);
    DWORD High = 99;
    EXPECT_EQ(GetFileSize(File, &High), (1u << 30) + 7);
    EXPECT_EQ(High, 1u);
    EXPECT_EQ(fcntl(static_cast<int>(reinterpret_cast<intptr_t>(File) - 1), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_TRUE(CloseHandle(File));
    std::remove(Path.c_str());
}

// A 300 MB file whose header claims nearly 4 GB of pixels: refused by its
// size, with the reader's box, before anything is read or held.
TEST(PosixFiles, ClaimPastTheFileIsRefusedUnread)
{
    std::string Path = TempPath("glimmerax_claims_4gb.bmp");
    {
        std::vector<uint8_t> Header(54, 0);
        Header[0] = 'B';
        Header[1] = 'M';
        Header[10] = 54;
        Header[14] = 40;
        Header[18] = 8;    // 8 x 4
        Header[22] = 4;
        Header[26] = 1;
        Header[28] = 24;
        const uint32_t Claimed = 0xFFFFFF00u;
        for (int I = 0; I < 4; I++) Header[34 + I] = static_cast<uint8_t>(Claimed >> (8 * I));
        std::ofstream Out(Path, std::ios::binary);
        Out.write(reinterpret_cast<const char*>(Header.data()), Header.size());
    }
    ASSERT_EQ(truncate(Path.c_str(), off_t(300) << 20), 0);
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    ShownTexts.clear();
    LoadBmp(Path.c_str(), Width, Height, Pixels);
    EXPECT_EQ(ShownTexts, std::vector<std::string>{"Error reading bitmap data"});
    EXPECT_EQ(Pixels, nullptr);
    std::remove(Path.c_str());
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
