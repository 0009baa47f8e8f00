// The picture reader on files ImageMagick made in the test run: every PNG
// colour type and depth, JPEG's forms and EXIF orientations, BMP, and
// broken files; the same bits on every build (native, sanitizers, Windows
// under Wine, WebAssembly on node).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/fake_win32.h"
#include "texture/picture.h"

namespace {

// Feeds fixture files through DecodePicture and checks either the decoded picture or the sentence
// that refuses it. Two tables drive two parameterized tests. Good files are checked for size,
// corner colours, closeness to a reference decoding and a digest of the bits, in that order, then
// freed. Broken files must give their exact sentence and leave the caller's Picture as it was.
// Both tests reset the fake Win32 layer first and end by expecting no heap blocks in use. A last
// test calls the decoder without a fixture, to check its length limits.
const std::string FixtureDir = GLIMMERAX_PICTURE_FIXTURE_DIR;

// A file that can't be opened gives an empty vector, not an error, so callers must tell a missing
// fixture from an empty one. Binary mode matters on Windows, where text mode would alter CR LF
// pairs and stop at 0x1a, both of which occur in the PNG signature.
std::vector<uint8_t> ReadWhole(const std::string& Leaf)
{
    std::ifstream Stream(FixtureDir + "/" + Leaf, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
}

// A decoded pixel by its place upright, (0, 0) top-left.
const uint8_t* Upright(const Picture& P, int32_t X, int32_t Y)
{
    // Rows are stored bottom-up and padded to 4 bytes: a width of 62 needs 186 bytes, and (186 +
    // 3) / 4 * 4 gives 188. Upright row 0 is therefore the last one in memory.
    size_t Stride = (static_cast<size_t>(P.Width) * 3 + 3) / 4 * 4;
    return P.Pixels + static_cast<size_t>(P.Height - 1 - Y) * Stride + static_cast<size_t>(X) * 3;
}

// Hashes width, height and then the pixel bytes, xor before multiply. The fill bytes at the row
// ends count too, so the decoder must give them fixed values. Changing the constants or the order
// here invalidates every digest in the table.
uint64_t Digest(const Picture& P)
{
    uint64_t Hash = 1469598103934665603ull;
    auto Add = [&Hash](uint8_t Byte) { Hash = (Hash ^ Byte) * 1099511628211ull; };
    // Shifting takes the low byte first whatever the host's byte order, so the digest doesn't
    // depend on the machine.
    for (int Shift = 0; Shift < 32; Shift += 8) Add(static_cast<uint8_t>(P.Width >> Shift));
    for (int Shift = 0; Shift < 32; Shift += 8) Add(static_cast<uint8_t>(P.Height >> Shift));
    size_t Stride = (static_cast<size_t>(P.Width) * 3 + 3) / 4 * 4;
    for (size_t I = 0; I < Stride * P.Height; I++) Add(P.Pixels[I]);
    return Hash;
}

// The tolerance for the comparison with the reference pixels. NoReference skips that comparison,
// leaving the size, the markers and the digest to judge the picture.
enum Reference { Exact, NearlyExact, Lossy, NoReference };

struct PictureCase {
    const char* File;
    int32_t Width;  // upright, after any scaling
    int32_t Height;
    Reference Against;  // how close to ImageMagick's own decoding
    bool Markers;       // colours enough left for the three corner markers
    uint64_t Digest;    // the decoded bits, the same on every build
};

// GoogleTest finds this by argument-dependent lookup and prints the file name in place of the
// struct's raw bytes.
void PrintTo(const PictureCase& C, std::ostream* Out) { *Out << C.File; }

// Some rows share a digest on purpose: interlaced PNGs match their plain forms, the progressive
// JPEG matches the baseline one, and orientation 6 gives the same bits in both of its files. If
// one of such a pair changes, the other should too.
const PictureCase PictureCases[] = {
    {"png_grey1.png", 62, 38, Exact, false, 0x5e075572007e06efull},
    {"png_grey2.png", 62, 38, Exact, false, 0x59acec9f54734f25ull},
    {"png_grey4.png", 62, 38, Exact, false, 0x2e914ec8c4b82afdull},
    {"png_grey8.png", 62, 38, Exact, false, 0x94ee5382996c201dull},
    {"png_grey16.png", 62, 38, NearlyExact, false, 0x46215c656fe7e0e3ull},
    {"png_rgb8.png", 62, 38, Exact, true, 0xd1c6cf3cf51effb5ull},
    {"png_rgb16.png", 62, 38, NearlyExact, true, 0xb02851a6d7110499ull},
    {"png_palette1.png", 62, 38, Exact, false, 0x842962398c401bdbull},
    {"png_palette2.png", 62, 38, Exact, false, 0x6549f223ebf7e8bfull},
    {"png_palette4.png", 62, 38, Exact, false, 0x7b6d7593c5aca2f1ull},
    {"png_palette8.png", 62, 38, Exact, true, 0x5d048df854baa883ull},
    {"png_palette_alpha.png", 62, 38, NearlyExact, true, 0x255113a14d5ba217ull},
    {"png_grey_alpha8.png", 62, 38, NearlyExact, false, 0x9ca23b66268a5319ull},
    {"png_grey_alpha16.png", 62, 38, NearlyExact, false, 0x8d62e2ef290564cfull},
    {"png_rgba8.png", 62, 38, NearlyExact, true, 0x7da3c97d4e9d6b35ull},
    {"png_rgba16.png", 62, 38, NearlyExact, true, 0x6a08d8c3e50ebe59ull},
    {"png_interlaced.png", 62, 38, Exact, true, 0xd1c6cf3cf51effb5ull},
    {"png_interlaced_rgba16.png", 62, 38, NearlyExact, true, 0x6a08d8c3e50ebe59ull},
    {"jpeg_baseline.jpg", 62, 38, Lossy, true, 0xf06f07d26f3d01f4ull},
    {"jpeg_progressive.jpg", 62, 38, Lossy, true, 0xf06f07d26f3d01f4ull},
    {"jpeg_grey.jpg", 62, 38, Lossy, false, 0x4ef7a5ed094916faull},
    {"jpeg_orientation1.jpg", 62, 38, Lossy, true, 0xf06f07d26f3d01f4ull},
    {"jpeg_orientation2.jpg", 62, 38, Lossy, true, 0xe749fd21cc1b7d3dull},
    {"jpeg_orientation3.jpg", 62, 38, Lossy, true, 0x6b7b9631c3183dceull},
    {"jpeg_orientation4.jpg", 62, 38, Lossy, true, 0x1bc5df215b071523ull},
    {"jpeg_orientation5.jpg", 62, 38, Lossy, true, 0xd73b9c776bfbe159ull},
    {"jpeg_orientation6.jpg", 62, 38, Lossy, true, 0xc79ddd48d697e053ull},
    {"jpeg_orientation7.jpg", 62, 38, Lossy, true, 0x1585c6eb653efa6bull},
    {"jpeg_orientation8.jpg", 62, 38, Lossy, true, 0x0aa32679d9b6df5eull},
    {"jpeg_orientation6_intel.jpg", 62, 38, Lossy, true, 0xc79ddd48d697e053ull},
    {"bmp_plain.bmp", 62, 38, Exact, true, 0x54c95a0a8f90e467ull},
    // Past the largest side: scaled down, the shape kept.
    {"png_large.png", 2048, 683, NoReference, true, 0x1ee3daa98b0b928full},
    {"bmp_large.bmp", 2048, 59, NoReference, true, 0x42dabe54e6b8163full},
};

class PictureTable : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTable, DecodesUprightWithTheSameBits)
{
    const PictureCase& C = GetParam();
    FakeWin32::Reset();
    std::vector<uint8_t> File = ReadWhole(C.File);
    // Stops here on a missing fixture, which would otherwise look like a decoder failure.
    ASSERT_FALSE(File.empty()) << C.File;
    Picture P = {0, 0, nullptr};
    const char* Problem = DecodePicture(File.data(), static_cast<uint32_t>(File.size()), P);
    ASSERT_EQ(Problem, nullptr) << Problem;
    ASSERT_EQ(P.Width, C.Width);
    ASSERT_EQ(P.Height, C.Height);

    if (C.Markers) {
        // Red top-left, green top-right, blue bottom-left, as the scene stands.
        const int32_t In = 3;
        // Samples 3 pixels in from the edges. For 62 x 38 these are (3, 3), (58, 3) and (3, 34).
        const uint8_t* Corners[3] = {Upright(P, In, In), Upright(P, P.Width - 1 - In, In),
                                     Upright(P, In, P.Height - 1 - In)};
        for (int Colour = 0; Colour < 3; Colour++) {
            for (int Channel = 0; Channel < 3; Channel++) {
                // The corners are listed in channel order, so corner 0 must be strong in red only,
                // corner 1 in green and corner 2 in blue. A flipped, turned or BGR picture fails.
                if (Channel == Colour) {
                    EXPECT_GT(Corners[Colour][Channel], 170) << "corner " << Colour << " channel " << Channel;
                } else {
                    EXPECT_LT(Corners[Colour][Channel], 80) << "corner " << Colour << " channel " << Channel;
                }
            }
        }
    }

    if (C.Against != NoReference) {
        // Cuts at the last dot, so png_grey1.png is compared with png_grey1.rgb.
        std::string Stem = std::string(C.File).substr(0, std::string(C.File).rfind('.'));
        std::vector<uint8_t> Expected = ReadWhole(Stem + ".rgb");
        // The reference holds three bytes a pixel, top row first and without fill: 62 * 38 * 3 =
        // 7068 bytes.
        ASSERT_EQ(Expected.size(), static_cast<size_t>(P.Width) * P.Height * 3);
        int Largest = 0;
        uint64_t Total = 0;
        for (int32_t Y = 0; Y < P.Height; Y++) {
            for (int32_t X = 0; X < P.Width * 3; X++) {
                // X counts bytes, not pixels. Upright finds the start of the row, which skips the
                // fill that the reference lacks.
                int Difference = std::abs(Upright(P, 0, Y)[X] - Expected[(static_cast<size_t>(Y) * P.Width * 3) + X]);
                Largest = std::max(Largest, Difference);
                Total += Difference;
            }
        }
        double Mean = static_cast<double>(Total) / Expected.size();
        // 16 bits come down to 8 and alpha is laid over black with rounding
        // of its own; JPEG decoders may differ in their IDCT and upsampling.
        int LargestAllowed = C.Against == Exact ? 0 : C.Against == NearlyExact ? 1 : 48;
        // The mean only decides for Lossy pictures, as a largest difference of 0 or 1 already
        // keeps it within 1.0.
        double MeanAllowed = C.Against == Lossy ? 3.0 : 1.0;
        EXPECT_LE(Largest, LargestAllowed);
        EXPECT_LE(Mean, MeanAllowed);
    }

    char Got[32];
    snprintf(Got, sizeof Got, "0x%016llxull", static_cast<unsigned long long>(Digest(P)));
    // On a mismatch the message shows the new digest in the table's own notation. The digest reads
    // the pixels, so it has to come before FreePicture.
    EXPECT_EQ(Digest(P), C.Digest) << C.File << " decodes to " << Got;
    FreePicture(P);
    EXPECT_EQ(P.Pixels, nullptr);
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
}

// GoogleTest allows only letters, digits and underscores in these names, so png_grey1.png becomes
// png_grey1_png. Names must also stay unique within a suite.
std::string CaseName(const char* File)
{
    std::string Name = File;
    for (char& C : Name) {
        if (C == '.') C = '_';
    }
    return Name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PictureTable, ::testing::ValuesIn(PictureCases),
                         [](const ::testing::TestParamInfo<PictureCase>& Info) { return CaseName(Info.param.File); });

struct BrokenCase {
    const char* File;
    const char* Sentence;
};

void PrintTo(const BrokenCase& C, std::ostream* Out) { *Out << C.File; }

const BrokenCase BrokenCases[] = {
    {"png_truncated.png", "The picture is damaged or cut short."},
    {"jpeg_truncated.jpg", "The picture is damaged or cut short."},
    {"bmp_truncated.bmp", "The picture is damaged or cut short."},
    {"png_huge.png", "The picture has more than 40 million pixels."},
    {"jpeg_huge.jpg", "The picture has more than 40 million pixels."},
    {"bmp_huge.bmp", "The picture has more than 40 million pixels."},
    {"png_zero.png", "The picture is damaged or cut short."},
    {"bmp_zero.bmp", "The picture has no pixels."},
    {"empty.png", "The file is empty."},
    {"not_a_picture.txt", "The file is not a BMP, PNG or JPEG picture."},
    {"gif_picture.gif", "The file is not a BMP, PNG or JPEG picture."},
};

class BrokenTable : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTable, OneSentenceAndThePictureUntouched)
{
    const BrokenCase& C = GetParam();
    FakeWin32::Reset();
    // No check for an empty vector here, since empty.png is a case of its own.
    std::vector<uint8_t> File = ReadWhole(C.File);
    uint8_t Sentinel = 0;
    // Values no decoder would produce, and a pointer to a local byte, so any write to the Picture
    // before a refusal shows up below.
    Picture P = {-7, -9, &Sentinel};
    const char* Problem = DecodePicture(File.data(), static_cast<uint32_t>(File.size()), P);
    ASSERT_NE(Problem, nullptr);
    EXPECT_STREQ(Problem, C.Sentence);
    EXPECT_EQ(P.Width, -7);
    EXPECT_EQ(P.Height, -9);
    EXPECT_EQ(P.Pixels, &Sentinel);
    // The problem comes back as the return value only; the decoder must not show a message box
    // itself.
    EXPECT_TRUE(FakeWin32::Boxes().empty());
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenTable, ::testing::ValuesIn(BrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& Info) { return CaseName(Info.param.File); });

TEST(PictureLimits, AFileOverTheLargestSizeIsNotLookedAt)
{
    // The length alone decides: no byte past the signature is read.
    static const uint8_t Png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Picture P = {0, 0, nullptr};
    // The length passed is far beyond the 8 bytes that exist, so the size check has to come before
    // any parsing.
    EXPECT_STREQ(DecodePicture(Png, LargestPictureFileBytes + 1, P), "The file is larger than 64 MB.");
    // With length 0 the null pointer must not be read.
    EXPECT_STREQ(DecodePicture(nullptr, 0, P), "The file is empty.");
}

}  // namespace
