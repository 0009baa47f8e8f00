#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/fake_win32.h"
#include "tests/support/fake_win32_files.h"
#include "texture/bmp.h"

// The pictures the build generated, read through the reader the program uses.

namespace {

struct Picture {
    std::vector<uint8_t> File;
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
};

uint32_t LeU32(const std::vector<uint8_t>& B, size_t At)
{
    return B[At] | (B[At + 1] << 8) | (B[At + 2] << 16) | (static_cast<uint32_t>(B[At + 3]) << 24);
}

void Load(const char* Name, Picture& P)
{
    FakeWin32::Reset();
    std::string Path = std::string(GLIMMERAX_PICTURE_DIR) + "/" + Name;
    ASSERT_TRUE(FakeWin32::AddFileFromDisk(Name, Path)) << Path;
    LoadBmp(Name, P.Width, P.Height, P.Pixels);
    ASSERT_TRUE(FakeWin32::Boxes().empty()) << FakeWin32::Boxes()[0].Text;
    ASSERT_NE(P.Pixels, nullptr);
    // The raw file as well, for its header.
    std::ifstream Stream(Path, std::ios::binary);
    P.File.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

double Luminance(const Picture& P, int X, int Y)
{
    const uint8_t* Texel = P.Pixels + (static_cast<size_t>(Y) * P.Width + X) * 3;
    return 0.2126 * Texel[0] + 0.7152 * Texel[1] + 0.0722 * Texel[2];
}

// Exactly the layout the reader and the upload take: 24 bits, no
// compression, no colour table, bottom-up, rows without fill, nothing after.
void ExpectPlainLayout(const Picture& P)
{
    ASSERT_GE(P.File.size(), 54u);
    EXPECT_EQ(P.File[0], 'B');
    EXPECT_EQ(P.File[1], 'M');
    EXPECT_EQ(LeU32(P.File, 10), 54u);
    EXPECT_EQ(P.File[28] | (P.File[29] << 8), 24);
    EXPECT_EQ(LeU32(P.File, 30), 0u);
    EXPECT_EQ(LeU32(P.File, 46), 0u);
    EXPECT_GT(P.Height, 0);
    EXPECT_EQ(P.Width % 4, 0);
    uint32_t SizeImage = LeU32(P.File, 34);
    uint32_t Bytes = static_cast<uint32_t>(P.Width * P.Height * 3);
    EXPECT_TRUE(SizeImage == 0 || SizeImage == Bytes);
    EXPECT_EQ(P.File.size(), 54u + Bytes);
}

TEST(GeneratedPictures, ChromeIsASkyAboveGroundSphereMap)
{
    Picture P;
    Load("chrome.bmp", P);
    if (HasFatalFailure()) return;
    ExpectPlainLayout(P);
    EXPECT_EQ(P.Width, 256);
    EXPECT_EQ(P.Height, 256);
    // The horizon runs across the middle: bright sky on one side, dark ground
    // on the other, and the sky is the blue one. The program's normals show
    // the map turned half a turn, so the sky lies in the lower rows (texture
    // row 0 is the first in the file) and appears above on screen.
    double SkySide = 0.0;
    double GroundSide = 0.0;
    double SkyBlueMinusRed = 0.0;
    double GroundBlueMinusRed = 0.0;
    for (int X = 64; X < 192; X++) {
        for (int D = 2; D < 6; D++) {
            SkySide += Luminance(P, X, 127 - D);
            GroundSide += Luminance(P, X, 128 + D);
        }
        for (int D = 20; D < 60; D++) {
            const uint8_t* Sky = P.Pixels + (static_cast<size_t>(127 - D) * P.Width + X) * 3;
            const uint8_t* Ground = P.Pixels + (static_cast<size_t>(128 + D) * P.Width + X) * 3;
            SkyBlueMinusRed += Sky[2] - Sky[0];
            GroundBlueMinusRed += Ground[2] - Ground[0];
        }
    }
    EXPECT_GT(SkySide, 3.0 * GroundSide);
    EXPECT_GT(SkyBlueMinusRed, 0.0);
    EXPECT_LT(GroundBlueMinusRed, 0.0);
    // Strong highlights, but not clipped into flat white.
    int Clipped = 0;
    double Brightest = 0.0;
    for (int Y = 0; Y < P.Height; Y++) {
        for (int X = 0; X < P.Width; X++) {
            Brightest = std::max(Brightest, Luminance(P, X, Y));
            const uint8_t* T = P.Pixels + (static_cast<size_t>(Y) * P.Width + X) * 3;
            Clipped += (T[0] == 255 || T[1] == 255 || T[2] == 255) ? 1 : 0;
        }
    }
    EXPECT_GT(Brightest, 220.0);
    EXPECT_LT(Clipped, P.Width * P.Height / 1000);
}

TEST(GeneratedPictures, BackgroundFitsTheBackdropQuad)
{
    Picture P;
    Load("background.bmp", P);
    if (HasFatalFailure()) return;
    ExpectPlainLayout(P);
    // The quad is 3.0 x 2.2.
    double Aspect = static_cast<double>(P.Width) / P.Height;
    EXPECT_NEAR(Aspect, 3.0 / 2.2, 0.1);
}

}  // namespace
