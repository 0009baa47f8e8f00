#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl.h"
#include "tests/support/fake_win32.h"
#include "tests/support/fake_win32_files.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/bmp_file.h"
#include "texture/texture.h"

namespace {

class LoadTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeWin32::Reset();
        GlRecorder::Reset();
    }
};

BmpFields Fields(int32_t Width, int32_t Height, uint32_t SizeImage = 0)
{
    BmpFields F;
    F.Width = Width;
    F.Height = Height;
    F.SizeImage = SizeImage;
    return F;
}

// A picture whose pixels are a JPEG stream.
BmpFields JpegInside()
{
    BmpFields F = Fields(4, 2);
    F.BitCount = 0;
    F.Compression = 4;
    return F;
}

// The calls one upload of Pixels makes, recorded by the same recorder.
std::vector<GlCall> ExpectedUpload(uint32_t Name, int32_t Width, int32_t Height, const std::vector<uint8_t>& Pixels)
{
    GlRecorder::Reset();
    GLuint Generated = 0;
    glGenTextures(1, &Generated);
    glBindTexture(GL_TEXTURE_2D, Name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, Width, Height, GL_RGB, GL_UNSIGNED_BYTE,
                      Pixels.empty() ? nullptr : Pixels.data());
    std::vector<GlCall> Calls = GlRecorder::Calls();
    GlRecorder::Reset();
    return Calls;
}

std::vector<std::string> AsText(const std::vector<GlCall>& Calls)
{
    std::vector<std::string> Lines;
    for (const GlCall& Call : Calls) Lines.push_back(GlRecorder::ToText(Call));
    return Lines;
}

TEST_F(LoadTextureTest, UploadsTheSwappedPictureInOrder)
{
    // Sides that are not powers of two go to GLU unchanged.
    struct Case {
        int32_t Width;
        int32_t Height;
    };
    for (Case C : {Case{4, 2}, Case{12, 5}}) {
        SCOPED_TRACE(std::to_string(C.Width) + "x" + std::to_string(C.Height));
        uint32_t Bytes = static_cast<uint32_t>(C.Width * C.Height * 3);
        std::vector<GlCall> Expected = ExpectedUpload(1, C.Width, C.Height, SwappedCounting(Bytes, Bytes / 3));
        FakeWin32::Reset();
        FakeWin32::AddFile("chrome.bmp", BmpFile(Fields(C.Width, C.Height), 0, Bytes));
        uint32_t Name = 0;
        EXPECT_TRUE(LoadTexture("chrome.bmp", Name));
        EXPECT_EQ(Name, 1u);
        EXPECT_EQ(AsText(GlRecorder::Calls()), AsText(Expected));
        EXPECT_EQ(GlRecorder::Calls(), Expected);  // bit for bit, pixel data included
        EXPECT_TRUE(FakeWin32::Boxes().empty());
    }
}

// GL copies the pixels during the upload; the buffer goes back to the heap
// right after it, and the palette never outlives the read.
TEST_F(LoadTextureTest, BuffersAreGivenBackAfterTheUpload)
{
    BmpFields F = Fields(4, 2);
    F.ClrUsed = 2;
    FakeWin32::AddFile("chrome.bmp", BmpFile(F, 8, 24));
    std::vector<GlCall> Expected = ExpectedUpload(1, 4, 2, SwappedCounting(24, 8));
    uint32_t Name = 0;
    LoadTexture("chrome.bmp", Name);
    EXPECT_EQ(GlRecorder::Calls(), Expected);  // the stream and the data GL was given are unchanged
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
    std::vector<std::string> ExpectedCalls = {
        "CreateFileA(chrome.bmp)", "ReadFile(chrome.bmp, 14)", "ReadFile(chrome.bmp, 40)",
        "GetProcessHeap()",        "HeapAlloc(8)",             "ReadFile(chrome.bmp, 8)",
        "GetProcessHeap()",        "HeapFree(8)",              "GetProcessHeap()",
        "HeapAlloc(24)",           "ReadFile(chrome.bmp, 24)", "CloseHandle(chrome.bmp)",
        "GetProcessHeap()",        "HeapFree(24)",
    };
    EXPECT_EQ(FakeWin32::Calls(), ExpectedCalls);
    EXPECT_TRUE(FakeWin32::Boxes().empty());
}

TEST_F(LoadTextureTest, TwoLoadsGiveTwoNamesAndLeaveTheSecondBound)
{
    FakeWin32::AddFile("chrome.bmp", BmpFile(Fields(4, 2), 0, 24));
    FakeWin32::AddFile("background.bmp", BmpFile(Fields(8, 4), 0, 96));
    uint32_t Chrome = 0;
    uint32_t Background = 0;
    LoadTexture("chrome.bmp", Chrome);
    LoadTexture("background.bmp", Background);
    EXPECT_NE(Chrome, 0u);
    EXPECT_NE(Background, 0u);
    EXPECT_NE(Chrome, Background);
    GlCall LastBind{};
    for (const GlCall& Call : GlRecorder::Calls()) {
        if (Call.Op == GlOp::glBindTexture) LastBind = Call;
    }
    ASSERT_EQ(LastBind.Op, GlOp::glBindTexture);
    EXPECT_EQ(LastBind.Args[1], Background);
    EXPECT_EQ(GlRecorder::Calls().back().Op, GlOp::gluBuild2DMipmaps);
}

// A zero-sized picture that still hands over bytes is refused like any
// unusable picture: no texture object, the two boxes, exit code 1.
TEST_F(LoadTextureTest, ZeroSizedPictureWithBytesIsRefused)
{
    FakeWin32::AddFile("chrome.bmp", BmpFile(Fields(0, 0, 12), 0, 12));
    uint32_t Name = 0;
    EXPECT_THROW(LoadTexture("chrome.bmp", Name), FakeWin32::ProcessExit);
    EXPECT_TRUE(GlRecorder::Calls().empty());
    ASSERT_EQ(FakeWin32::Boxes().size(), 2u);
    EXPECT_EQ(FakeWin32::Boxes()[0].Text, "Unsupported bitmap format");
    EXPECT_EQ(FakeWin32::Boxes()[1].Text, "Unable to load chrome.bmp");
}

// A picture with fill bytes goes up with its own sides, its rows padded to
// 4 bytes as GL's unpack alignment takes them.
TEST_F(LoadTextureTest, RowsWithFillBytesGoUpPadded)
{
    std::vector<uint8_t> Rows(2 * 12, 0);
    for (int Y = 0; Y < 2; Y++) {
        for (int X = 0; X < 3; X++) {
            for (int C = 0; C < 3; C++) Rows[Y * 12 + 3 * X + C] = static_cast<uint8_t>(1 + Y * 12 + 3 * X + 2 - C);
        }
    }
    std::vector<GlCall> Expected = ExpectedUpload(1, 3, 2, Rows);
    FakeWin32::AddFile("chrome.bmp", BmpFile(Fields(3, 2), 0, 24));
    uint32_t Name = 0;
    EXPECT_TRUE(LoadTexture("chrome.bmp", Name));
    EXPECT_EQ(GlRecorder::Calls(), Expected);
    EXPECT_TRUE(FakeWin32::Boxes().empty());
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
}

struct FailureCase {
    const char* Title;
    std::string FileName;
    bool Present;
    std::vector<uint8_t> Bytes;
    std::vector<std::string> Boxes;  // "caption|text" in the order shown
};

TEST_F(LoadTextureTest, FailedLoadShowsBoxesAndExitsWithOne)
{
    std::string LongName(300, 'q');
    const FailureCase Cases[] = {
        {"missing", "chrome.bmp", false, {},
         {"BMP Unit|Error opening \"chrome.bmp", "Loading Textures|Unable to load chrome.bmp"}},
        {"short pixel block", "chrome.bmp", true, BmpFile(Fields(4, 2), 0, 20),
         {"BMP Unit|Error reading bitmap data", "Loading Textures|Unable to load chrome.bmp"}},
        {"unsupported", "background.bmp", true, BmpFile(JpegInside(), 0, 18),
         {"BMP Unit|Unsupported bitmap format", "Loading Textures|Unable to load background.bmp"}},
        // The one failure the reader does not announce itself.
        {"empty picture", "chrome.bmp", true, BmpFile(Fields(0, 4), 0, 0),
         {"Loading Textures|Unable to load chrome.bmp"}},
        {"long name", LongName, false, {},
         {"BMP Unit|Error opening \"" + std::string(240, 'q'), "Loading Textures|Unable to load " + std::string(240, 'q')}},
    };
    for (const FailureCase& C : Cases) {
        SCOPED_TRACE(C.Title);
        FakeWin32::Reset();
        GlRecorder::Reset();
        if (C.Present) FakeWin32::AddFile(C.FileName, C.Bytes);
        uint32_t Name = 77;
        bool Exited = false;
        try {
            LoadTexture(C.FileName.c_str(), Name);
        } catch (const FakeWin32::ProcessExit& Exit) {
            Exited = true;
            EXPECT_EQ(Exit.Code, 1u);
        }
        EXPECT_TRUE(Exited);
        std::vector<std::string> Shown;
        for (const FakeWin32::Box& Box : FakeWin32::Boxes()) {
            Shown.push_back(Box.Caption + "|" + Box.Text);
            EXPECT_EQ(Box.Flags, static_cast<UINT>(MB_OK));
            EXPECT_EQ(Box.Owner, nullptr);
        }
        EXPECT_EQ(Shown, C.Boxes);
        EXPECT_EQ(FakeWin32::Calls().back(), "ExitProcess(1)");
        EXPECT_TRUE(GlRecorder::Calls().empty());  // no texture object for a failed file
        EXPECT_EQ(Name, 77u);
        EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
    }
}

// The two loads of start-up: when the first file is missing the process
// ends there, and the second file is never opened.
TEST_F(LoadTextureTest, MissingChromeMeansBackgroundIsNeverOpened)
{
    FakeWin32::AddFile("background.bmp", BmpFile(Fields(4, 2), 0, 24));
    uint32_t Chrome = 0;
    uint32_t Background = 0;
    EXPECT_THROW(
        {
            LoadTexture("chrome.bmp", Chrome);
            LoadTexture("background.bmp", Background);
        },
        FakeWin32::ProcessExit);
    ASSERT_EQ(FakeWin32::FileOpens().size(), 1u);
    EXPECT_EQ(FakeWin32::FileOpens()[0].Name, "chrome.bmp");
}

}  // namespace
