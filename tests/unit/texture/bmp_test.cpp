#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/fake_win32.h"
#include "tests/support/fake_win32_files.h"
#include "tests/support/bmp_file.h"
#include "texture/bmp.h"

namespace {

const int32_t KeptWidth = -77;
const int32_t KeptHeight = -99;
const char* const Name = "test.bmp";

struct ReaderCase {
    std::string Title;
    bool Present;
    std::vector<uint8_t> Bytes;
    const char* Box;  // the one "BMP Unit" text, or null for none
    int32_t Width;    // after the call
    int32_t Height;
    bool Loads;
    std::vector<uint8_t> Pixels;  // the whole buffer, when it loads
};

BmpFields Fields(int32_t Width, int32_t Height)
{
    BmpFields F;
    F.Width = Width;
    F.Height = Height;
    return F;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> Bytes, size_t Length)
{
    Bytes.resize(Length);
    return Bytes;
}

// The same file with biSize set to Size and, for sizes from 41 to 124, the
// header bytes past the first 40 (filled with 0xAB) in front of the rest.
std::vector<uint8_t> WithInfoHeaderSize(std::vector<uint8_t> Bytes, uint32_t Size)
{
    for (int I = 0; I < 4; I++) Bytes[14 + I] = static_cast<uint8_t>(Size >> (8 * I));
    if (Size > 40 && Size <= 124) Bytes.insert(Bytes.begin() + 54, Size - 40, 0xAB);
    return Bytes;
}

// A 4 x 2 picture with the 12-byte core header: 16-bit sides, no colour table.
std::vector<uint8_t> CoreHeaderFile()
{
    std::vector<uint8_t> Out = {'B', 'M'};
    PutLe(Out, 0, 4);
    PutLe(Out, 0, 4);
    PutLe(Out, 26, 4);
    PutLe(Out, 12, 4);
    PutLe(Out, 4, 2);
    PutLe(Out, 2, 2);
    PutLe(Out, 1, 2);
    PutLe(Out, 24, 2);
    for (uint32_t I = 0; I < 24; I++) Out.push_back(static_cast<uint8_t>(I + 1));
    return Out;
}

// One row of counting bytes from First, BGR swapped to RGB, Width pixels,
// then zero fill up to Stride.
std::vector<uint8_t> SwappedRow(uint32_t First, uint32_t Width, uint32_t Stride)
{
    std::vector<uint8_t> Row(Stride, 0);
    for (uint32_t X = 0; X < Width; X++) {
        Row[3 * X] = static_cast<uint8_t>(First + 3 * X + 2);
        Row[3 * X + 1] = static_cast<uint8_t>(First + 3 * X + 1);
        Row[3 * X + 2] = static_cast<uint8_t>(First + 3 * X);
    }
    return Row;
}

std::vector<uint8_t> Rows(const std::vector<std::vector<uint8_t>>& Parts)
{
    std::vector<uint8_t> Out;
    for (const std::vector<uint8_t>& Part : Parts) Out.insert(Out.end(), Part.begin(), Part.end());
    return Out;
}

std::vector<ReaderCase> ReaderCases()
{
    std::vector<ReaderCase> Cases;
    const char* Unsupported = "Unsupported bitmap format";
    std::vector<uint8_t> Good = BmpFile(Fields(4, 2), 0, 24);

    Cases.push_back({"Missing", false, {}, "Error opening \"test.bmp", KeptWidth, KeptHeight, false, {}});
    Cases.push_back({"FourByTwoSwapsEachPixel", true, Good, nullptr, 4, 2, true, SwappedCounting(24, 8)});
    {
        // Extra bytes after the pixel block are left unread.
        std::vector<uint8_t> Extra = Good;
        Extra.insert(Extra.end(), 100, 0x55);
        Cases.push_back({"ExtraBytesIgnored", true, Extra, nullptr, 4, 2, true, SwappedCounting(24, 8)});
    }
    {
        BmpFields F = Fields(4, 2);
        F.Signature[0] = 'X';
        F.Signature[1] = 'Y';
        Cases.push_back({"WrongSignatureLoads", true, BmpFile(F, 0, 24), nullptr, 4, 2, true, SwappedCounting(24, 8)});
    }
    {
        // The palette is skipped by its announced length, not by bfOffBits.
        BmpFields F = Fields(4, 2);
        F.ClrUsed = 8;
        F.OffBits = 54;
        Cases.push_back({"PaletteOfEightSkipped", true, BmpFile(F, 32, 24), nullptr, 4, 2, true, SwappedCounting(24, 8)});
        F.OffBits = 2000;
        Cases.push_back({"OffBitsNotConsulted", true, BmpFile(F, 32, 24), nullptr, 4, 2, true, SwappedCounting(24, 8)});
        Cases.push_back({"ShortPalette", true, BmpFile(F, 31, 0), "Error reading palette", KeptWidth, KeptHeight, false, {}});
    }
    {
        // biSizeImage decides the length; bytes past Width * Height * 3 stay as read.
        BmpFields F = Fields(4, 2);
        F.SizeImage = 30;
        Cases.push_back({"LargerSizeImageKeptUnswapped", true, BmpFile(F, 0, 30), nullptr, 4, 2, true, SwappedCounting(30, 8)});
        F.SizeImage = 24;
        Cases.push_back({"ExactSizeImage", true, BmpFile(F, 0, 24), nullptr, 4, 2, true, SwappedCounting(24, 8)});
    }
    {
        // An empty picture is no picture: no buffer, no box of the reader's.
        Cases.push_back({"ZeroWidth", true, BmpFile(Fields(0, 2), 0, 0), nullptr, 0, 2, false, {}});
        Cases.push_back({"ZeroHeight", true, BmpFile(Fields(8, 0), 0, 0), nullptr, 8, 0, false, {}});
        // ... and one that announces bytes anyway is no usable picture.
        BmpFields F = Fields(0, 0);
        F.SizeImage = 12;
        Cases.push_back({"ZeroSizeWithSizeImage", true, BmpFile(F, 0, 12), Unsupported, KeptWidth, KeptHeight, false, {}});
        F = Fields(8, 0);
        F.SizeImage = 24;
        Cases.push_back({"ZeroHeightWithSizeImage", true, BmpFile(F, 0, 24), Unsupported, KeptWidth, KeptHeight, false, {}});
    }
    Cases.push_back({"Empty", true, {}, "Error reading header", KeptWidth, KeptHeight, false, {}});
    Cases.push_back({"FileHeaderOnly", true, Cut(Good, 14), "Error reading header", KeptWidth, KeptHeight, false, {}});
    Cases.push_back({"ShortInfoHeader", true, Cut(Good, 53), "Error reading header", KeptWidth, KeptHeight, false, {}});
    Cases.push_back({"HeadersOnly", true, Cut(Good, 54), "Error reading bitmap data", 4, 2, false, {}});

    // The longer info headers of newer writers: the same picture as with 40.
    for (uint32_t Size : {52u, 56u, 108u, 124u}) {
        std::string Title = "InfoHeader" + std::to_string(Size);
        Cases.push_back({Title, true, WithInfoHeaderSize(Good, Size), nullptr, 4, 2, true,
                         SwappedCounting(24, 8)});
        // Cut inside the part past 40 bytes.
        Cases.push_back({Title + "Cut", true, Cut(WithInfoHeaderSize(Good, Size), 54 + Size - 41),
                         "Error reading header", KeptWidth, KeptHeight, false, {}});
    }
    {
        // The colour table follows the whole header, however long.
        BmpFields F = Fields(4, 2);
        F.ClrUsed = 8;
        Cases.push_back({"InfoHeader124WithPalette", true, WithInfoHeaderSize(BmpFile(F, 32, 24), 124), nullptr, 4, 2,
                         true, SwappedCounting(24, 8)});
    }
    // The OS/2 core header: the same picture, complete only with its 12 bytes.
    Cases.push_back({"CoreHeader", true, CoreHeaderFile(), nullptr, 4, 2, true, SwappedCounting(24, 8)});
    Cases.push_back({"CoreHeaderCut", true, Cut(CoreHeaderFile(), 20), "Error reading header", KeptWidth, KeptHeight,
                     false, {}});
    // Header forms the reader does not know, refused by their size alone.
    for (uint32_t Size : {0u, 39u, 41u, 100u, 123u, 125u, 0xFFFFFFFFu}) {
        std::string Title = "InfoHeaderSize" + std::to_string(Size);
        Cases.push_back({Title, true, WithInfoHeaderSize(Good, Size), Unsupported, KeptWidth,
                         KeptHeight, false, {}});
    }
    Cases.push_back({"ShortPixelBlock", true, Cut(Good, 54 + 23), "Error reading bitmap data", 4, 2, false, {}});

    // Pictures the swap pass or the upload would overrun.
    struct Rejected {
        const char* Title;
        BmpFields F;
    };
    std::vector<Rejected> Rejects;
    auto Add = [&](const char* Title, BmpFields F) { Rejects.push_back({Title, F}); };
    BmpFields F = Fields(4, 2);
    F.BitCount = 0;
    Add("ZeroBitCount", F);
    F = Fields(4, 2);
    F.Compression = 1;
    Add("RunLengthCompressed", F);
    F = Fields(4, 2);
    F.Compression = 3;
    Add("BitFields", F);
    Add("NegativeWidth", Fields(-4, 2));
    Add("BothNegative", Fields(-4, -2));
    Add("Overflowing", Fields(65536, 65536));
    // 4 * 22369622 * 24 is the first product past 2^31 - 1.
    Add("ProductJustOverflows", Fields(4, 22369622));
    Add("HugeBoth", Fields(0x7FFFFFFC, 0x7FFFFFFF));
    F = Fields(4, 2);
    F.SizeImage = 23;
    Add("SizeImageTooSmall", F);
    F = Fields(4, 2);
    F.ClrUsed = 0x40000000;  // four bytes each: 2^32 wraps to 0
    Add("PaletteLengthOverflows", F);
    F = Fields(4, 2);
    F.ClrUsed = 0xFFFFFFFF;
    Add("PaletteLengthWraps", F);
    for (const Rejected& R : Rejects) {
        Cases.push_back({R.Title, true, BmpFile(R.F, 0, 24), Unsupported, KeptWidth, KeptHeight, false, {}});
    }

    // Forms past the plain one, on the same counting bytes.
    Cases.push_back({"TopDownFlipped", true, BmpFile(Fields(4, -2), 0, 24), nullptr, 4, 2, true,
                     Rows({SwappedRow(13, 4, 12), SwappedRow(1, 4, 12)})});
    Cases.push_back({"RowsWithFillBytes", true, BmpFile(Fields(3, 2), 0, 24), nullptr, 3, 2, true,
                     Rows({SwappedRow(1, 3, 12), SwappedRow(13, 3, 12)})});
    Cases.push_back({"WidthFive", true, BmpFile(Fields(5, 1), 0, 16), nullptr, 5, 1, true,
                     Rows({SwappedRow(1, 5, 16)})});
    Cases.push_back({"WidthFiveCut", true, BmpFile(Fields(5, 1), 0, 15), "Error reading bitmap data", 5, 1, false, {}});
    {
        F = Fields(4, 2);
        F.BitCount = 32;
        Cases.push_back({"ThirtyTwoBitCut", true, BmpFile(F, 0, 24), "Error reading bitmap data", 4, 2, false, {}});
        F.BitCount = 8;
        F.ClrUsed = 16;
        Cases.push_back({"EightBitPaletteCut", true, BmpFile(F, 0, 24), "Error reading palette", KeptWidth,
                         KeptHeight, false, {}});
        // Index 0xEE of a palette of 0xEE bytes: beyond the two entries.
        F.ClrUsed = 2;
        Cases.push_back({"EightBitIndexBeyondPalette", true, BmpFile(F, 8, 8), "Error reading bitmap data", 4, 2,
                         false, {}});
    }
    return Cases;
}

// Keeps test names and failure output readable.
void PrintTo(const ReaderCase& Case, std::ostream* Out) { *Out << Case.Title; }

class ReaderTable : public ::testing::TestWithParam<ReaderCase> {
protected:
    void SetUp() override { FakeWin32::Reset(); }
};

TEST_P(ReaderTable, LoadsOrFailsAsExpected)
{
    const ReaderCase& C = GetParam();
    if (C.Present) FakeWin32::AddFile(Name, C.Bytes);
    int32_t Width = KeptWidth;
    int32_t Height = KeptHeight;
    uint8_t* Pixels = nullptr;
    LoadBmp(Name, Width, Height, Pixels);

    if (C.Box == nullptr) {
        EXPECT_TRUE(FakeWin32::Boxes().empty());
    } else {
        ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
        const FakeWin32::Box& Box = FakeWin32::Boxes()[0];
        EXPECT_EQ(Box.Text, C.Box);
        EXPECT_EQ(Box.Caption, "BMP Unit");
        EXPECT_EQ(Box.Flags, static_cast<UINT>(MB_OK));
        EXPECT_EQ(Box.Owner, nullptr);
    }
    EXPECT_EQ(Width, C.Width);
    EXPECT_EQ(Height, C.Height);
    if (!C.Loads) {
        EXPECT_EQ(Pixels, nullptr);
    } else {
        ASSERT_NE(Pixels, nullptr);
        // The buffer is exactly the pixel block: the last allocation's size.
        ASSERT_FALSE(FakeWin32::HeapAllocations().empty());
        EXPECT_EQ(FakeWin32::HeapAllocations().back(), C.Pixels.size());
        EXPECT_EQ(std::vector<uint8_t>(Pixels, Pixels + C.Pixels.size()), C.Pixels);
    }
    // Whatever happened, the file is not left open, only the pixels handed
    // out are still on the heap, nothing asked the heap for 0 bytes, and no
    // read went past the headers, palette and pixels.
    EXPECT_EQ(FakeWin32::OpenHandleCount(), 0);
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), Pixels != nullptr ? 1 : 0);
    for (size_t Size : FakeWin32::HeapAllocations()) EXPECT_GT(Size, 0u);
    for (const FakeWin32::FileRead& Read : FakeWin32::FileReads()) {
        EXPECT_LE(Read.Offset + Read.Requested, 54u + 84u + 32u + 30u) << "read at " << Read.Offset;
    }
}

INSTANTIATE_TEST_SUITE_P(CraftedFiles, ReaderTable, ::testing::ValuesIn(ReaderCases()),
                         [](const ::testing::TestParamInfo<ReaderCase>& Info) { return std::string(Info.param.Title); });

class LoadBmpTest : public ::testing::Test {
protected:
    void SetUp() override { FakeWin32::Reset(); }
};

TEST_F(LoadBmpTest, OpensReadsAndClosesInOrder)
{
    BmpFields F = Fields(4, 2);
    F.ClrUsed = 2;
    FakeWin32::AddFile("chrome.bmp", BmpFile(F, 8, 24));
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    LoadBmp("chrome.bmp", Width, Height, Pixels);
    ASSERT_NE(Pixels, nullptr);

    ASSERT_EQ(FakeWin32::FileOpens().size(), 1u);
    const FakeWin32::FileOpen& Open = FakeWin32::FileOpens()[0];
    EXPECT_EQ(Open.Name, "chrome.bmp");
    EXPECT_EQ(Open.Access, static_cast<DWORD>(GENERIC_READ));
    EXPECT_EQ(Open.ShareMode, static_cast<DWORD>(FILE_SHARE_READ));
    EXPECT_FALSE(Open.HasSecurity);
    EXPECT_EQ(Open.Disposition, static_cast<DWORD>(OPEN_EXISTING));
    EXPECT_EQ(Open.FlagsAndAttributes, 0u);
    EXPECT_FALSE(Open.HasTemplate);

    std::vector<std::string> Expected = {
        "CreateFileA(chrome.bmp)",    "ReadFile(chrome.bmp, 14)", "ReadFile(chrome.bmp, 40)",
        "GetProcessHeap()",           "HeapAlloc(8)",             "ReadFile(chrome.bmp, 8)",
        "GetProcessHeap()",           "HeapFree(8)",              "GetProcessHeap()",
        "HeapAlloc(24)",              "ReadFile(chrome.bmp, 24)", "CloseHandle(chrome.bmp)",
    };
    EXPECT_EQ(FakeWin32::Calls(), Expected);
}

// A longer header is got past with one more plain read, before the palette.
TEST_F(LoadBmpTest, LongerInfoHeaderIsReadPastInOneStep)
{
    BmpFields F = Fields(4, 2);
    F.ClrUsed = 2;
    FakeWin32::AddFile("chrome.bmp", WithInfoHeaderSize(BmpFile(F, 8, 24), 124));
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    LoadBmp("chrome.bmp", Width, Height, Pixels);
    ASSERT_NE(Pixels, nullptr);
    std::vector<std::string> Reads;
    for (const FakeWin32::FileRead& Read : FakeWin32::FileReads()) {
        Reads.push_back(std::to_string(Read.Offset) + "+" + std::to_string(Read.Requested));
    }
    EXPECT_EQ(Reads, (std::vector<std::string>{"0+14", "14+40", "54+84", "138+8", "146+24"}));
}

// The same picture as ImageMagick writes it in three header forms; made by
//   SRC="-size 8x4 gradient:#204060-#e0c0a0 ( -size 4x8 gradient:#ff0000-#00ff00 -rotate 90 )
//        -compose difference -composite"
//   convert $SRC magick.bmp                                               (124-byte header)
//   convert $SRC BMP3:magick_bmp3.bmp                                     (40)
//   convert $SRC -intent Undefined -define bmp:format=bmp4 magick_bmp4.bmp  (108)
TEST_F(LoadBmpTest, ImageMagickHeaderFormsGiveTheSamePixels)
{
    std::vector<std::vector<uint8_t>> Loaded;
    for (const char* File : {"magick_bmp3.bmp", "magick.bmp", "magick_bmp4.bmp"}) {
        SCOPED_TRACE(File);
        FakeWin32::Reset();
        ASSERT_TRUE(FakeWin32::AddFileFromDisk(Name, std::string(GLIMMERAX_BMP_FIXTURE_DIR "/") + File));
        int32_t Width = 0;
        int32_t Height = 0;
        uint8_t* Pixels = nullptr;
        LoadBmp(Name, Width, Height, Pixels);
        ASSERT_NE(Pixels, nullptr);
        EXPECT_TRUE(FakeWin32::Boxes().empty());
        EXPECT_EQ(Width, 8);
        EXPECT_EQ(Height, 4);
        ASSERT_EQ(FakeWin32::HeapAllocations().back(), 96u);
        Loaded.emplace_back(Pixels, Pixels + 96);
    }
    EXPECT_EQ(Loaded[1], Loaded[0]);
    EXPECT_EQ(Loaded[2], Loaded[0]);
    // Bottom-up, in RGB: the picture's bottom-left pixel as ImageMagick lists
    // it opens the buffer, its top-left one opens the last row.
    EXPECT_EQ(std::vector<uint8_t>(Loaded[0].begin(), Loaded[0].begin() + 3), (std::vector<uint8_t>{224, 63, 160}));
    EXPECT_EQ(std::vector<uint8_t>(Loaded[0].begin() + 72, Loaded[0].begin() + 75), (std::vector<uint8_t>{32, 191, 96}));
}

TEST_F(LoadBmpTest, LongNameIsCutInTheBox)
{
    std::string LongName(300, 'n');
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    LoadBmp(LongName.c_str(), Width, Height, Pixels);
    ASSERT_EQ(FakeWin32::FileOpens().size(), 1u);
    EXPECT_EQ(FakeWin32::FileOpens()[0].Name, LongName);  // opened by its whole name
    ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
    EXPECT_EQ(FakeWin32::Boxes()[0].Text, "Error opening \"" + std::string(240, 'n'));
}

// The reader trusts only bytes it has been given: a header announcing more
// than the file holds costs at most one bounded step of memory.
TEST_F(LoadBmpTest, AnnouncedLengthsBeyondTheFileAllocateLittle)
{
    struct Case {
        const char* Title;
        BmpFields F;
        const char* Box;
    };
    BmpFields HugeImage = Fields(4, 2);
    HugeImage.SizeImage = 0x80000000u;
    BmpFields HugePalette = Fields(4, 2);
    HugePalette.ClrUsed = 0x3FFFFFFF;
    BmpFields LargestPicture = Fields(4, 22369621);  // 4 * 22369621 * 24 still fits
    BmpFields MaxSizeImage = Fields(4, 2);
    MaxSizeImage.SizeImage = 0xFFFFFFFFu;
    const Case Cases[] = {
        {"2 GB pixel block", HugeImage, "Error reading bitmap data"},
        {"4 GB pixel block", MaxSizeImage, "Error reading bitmap data"},
        {"4 GB palette", HugePalette, "Error reading palette"},
        {"largest computed block", LargestPicture, "Error reading bitmap data"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Title);
        FakeWin32::Reset();
        FakeWin32::AddFile(Name, BmpFile(C.F, 0, 5000));
        int32_t Width = 0;
        int32_t Height = 0;
        uint8_t* Pixels = nullptr;
        LoadBmp(Name, Width, Height, Pixels);
        EXPECT_EQ(Pixels, nullptr);
        ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
        EXPECT_EQ(FakeWin32::Boxes()[0].Text, C.Box);
        EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
        size_t Largest = 0;
        for (size_t Size : FakeWin32::HeapAllocations()) Largest = std::max(Largest, Size);
        EXPECT_LE(Largest, size_t(4) << 20);
    }
}

// Pictures past the reader's step size are first held against the file's
// size, then read whole into one buffer of their own length.
TEST_F(LoadBmpTest, LargePictureHeldAgainstTheFileSizeArrivesWhole)
{
    const int32_t Side = 1200;  // 4.32 MB of pixels
    const uint32_t Bytes = Side * Side * 3;
    std::vector<uint8_t> File = BmpHeaders(Fields(Side, Side));
    for (uint32_t I = 0; I < Bytes; I++) File.push_back(static_cast<uint8_t>((I * 7) ^ (I >> 11)));
    FakeWin32::AddFile(Name, File);
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    LoadBmp(Name, Width, Height, Pixels);
    ASSERT_NE(Pixels, nullptr);
    EXPECT_TRUE(FakeWin32::Boxes().empty());
    EXPECT_EQ(FakeWin32::HeapAllocations().back(), Bytes);
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 1);  // the picture's one buffer, nothing else left
    bool Same = true;
    for (uint32_t P = 0; P < Bytes / 3 && Same; P++) {
        Same = Pixels[3 * P] == File[54 + 3 * P + 2] && Pixels[3 * P + 1] == File[54 + 3 * P + 1] &&
               Pixels[3 * P + 2] == File[54 + 3 * P];
        if (!Same) ADD_FAILURE() << "pixel " << P << " differs";
    }

    // One byte short of the same picture is a failed read.
    FakeWin32::Reset();
    File.pop_back();
    FakeWin32::AddFile(Name, File);
    Pixels = nullptr;
    LoadBmp(Name, Width, Height, Pixels);
    EXPECT_EQ(Pixels, nullptr);
    ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
    EXPECT_EQ(FakeWin32::Boxes()[0].Text, "Error reading bitmap data");
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
}

// A header claiming nearly 4 GB in a 300 MB file (what a 32-bit program
// cannot even allocate): refused by the file's size, nothing allocated; and
// a file whose size cannot be told is refused the same way.
TEST_F(LoadBmpTest, ClaimsPastTheFileSizeAllocateNothing)
{
    BmpFields F = Fields(4, 2);
    F.SizeImage = 0xFFFFFF00u;
    for (bool SizeFails : {false, true}) {
        SCOPED_TRACE(SizeFails ? "size unknown" : "300 MB file");
        FakeWin32::Reset();
        FakeWin32::AddFile(Name, BmpFile(F, 0, 24));
        FakeWin32::SetReportedFileSize(Name, 300u << 20);
        if (SizeFails) FakeWin32::FailCall("GetFileSize");
        int32_t Width = 0;
        int32_t Height = 0;
        uint8_t* Pixels = nullptr;
        LoadBmp(Name, Width, Height, Pixels);
        EXPECT_EQ(Pixels, nullptr);
        ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
        EXPECT_EQ(FakeWin32::Boxes()[0].Text, "Error reading bitmap data");
        EXPECT_TRUE(FakeWin32::HeapAllocations().empty());
        EXPECT_EQ(FakeWin32::OpenHandleCount(), 0);
        std::vector<std::string> Expected = {"CreateFileA(test.bmp)", "ReadFile(test.bmp, 14)",
                                             "ReadFile(test.bmp, 40)", "GetFileSize(test.bmp)",
                                             "CloseHandle(test.bmp)",
                                             "MessageBoxA(BMP Unit: Error reading bitmap data)"};
        EXPECT_EQ(FakeWin32::Calls(), Expected);
    }
}

// The other forms hold the pixel block against the file's size too, and a
// large enough file is read.
TEST_F(LoadBmpTest, OtherFormsCheckTheFileSizeFirst)
{
    BmpFields F = Fields(3, 2);  // rows with fill: 12 bytes each
    FakeWin32::AddFile(Name, BmpFile(F, 0, 24));
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    LoadBmp(Name, Width, Height, Pixels);
    ASSERT_NE(Pixels, nullptr);
    std::vector<std::string> Expected = {
        "CreateFileA(test.bmp)", "ReadFile(test.bmp, 14)", "ReadFile(test.bmp, 40)", "GetFileSize(test.bmp)",
        "GetProcessHeap()",      "HeapAlloc(24)",          "ReadFile(test.bmp, 24)", "CloseHandle(test.bmp)",
        "GetProcessHeap()",      "HeapAlloc(24)",          "GetProcessHeap()",       "HeapFree(24)",
    };
    EXPECT_EQ(FakeWin32::Calls(), Expected);

    FakeWin32::Reset();
    FakeWin32::AddFile(Name, BmpFile(F, 0, 24));
    FakeWin32::SetReportedFileSize(Name, 54 + 23);
    Pixels = nullptr;
    LoadBmp(Name, Width, Height, Pixels);
    EXPECT_EQ(Pixels, nullptr);
    ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
    EXPECT_EQ(FakeWin32::Boxes()[0].Text, "Error reading bitmap data");
    EXPECT_TRUE(FakeWin32::HeapAllocations().empty());
}

// A path that is no plain file (a FIFO, a device) is refused at the open,
// with the box of a file that cannot be opened.
TEST_F(LoadBmpTest, NoPlainFileIsRefusedAtTheOpen)
{
    FakeWin32::AddNonFile("fifo.bmp");
    int32_t Width = KeptWidth;
    int32_t Height = KeptHeight;
    uint8_t* Pixels = nullptr;
    LoadBmp("fifo.bmp", Width, Height, Pixels);
    EXPECT_EQ(Pixels, nullptr);
    ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
    EXPECT_EQ(FakeWin32::Boxes()[0].Text, "Error opening \"fifo.bmp");
    EXPECT_EQ(FakeWin32::Calls(), (std::vector<std::string>{"CreateFileA(fifo.bmp)", "MessageBoxA(BMP Unit: Error opening \"fifo.bmp)"}));
    EXPECT_EQ(Width, KeptWidth);
}

// Only the delivered byte count decides; a failing read delivers nothing.
TEST_F(LoadBmpTest, FailingSystemCalls)
{
    struct Case {
        const char* Function;
        int Occurrence;
        const char* Box;
    };
    const Case Cases[] = {
        {"CreateFileA", 1, "Error opening \"test.bmp"},
        {"ReadFile", 1, "Error reading header"},
        {"ReadFile", 2, "Error reading header"},
        {"ReadFile", 3, "Error reading palette"},
        {"ReadFile", 4, "Error reading bitmap data"},
    };
    BmpFields F = Fields(4, 2);
    F.ClrUsed = 1;
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Function) + " #" + std::to_string(C.Occurrence));
        FakeWin32::Reset();
        FakeWin32::AddFile(Name, BmpFile(F, 4, 24));
        FakeWin32::FailCall(C.Function, C.Occurrence);
        int32_t Width = 0;
        int32_t Height = 0;
        uint8_t* Pixels = nullptr;
        LoadBmp(Name, Width, Height, Pixels);
        EXPECT_EQ(Pixels, nullptr);
        ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
        EXPECT_EQ(FakeWin32::Boxes()[0].Text, C.Box);
    }
}

// Running out of memory is not a load failure to report: the process ends.
TEST_F(LoadBmpTest, AllocationFailureEndsTheProcess)
{
    for (const char* Function : {"HeapAlloc", "GetProcessHeap"}) {
        SCOPED_TRACE(Function);
        FakeWin32::Reset();
        FakeWin32::AddFile(Name, BmpFile(Fields(4, 2), 0, 24));
        FakeWin32::FailCall(Function);
        int32_t Width = 0;
        int32_t Height = 0;
        uint8_t* Pixels = nullptr;
        try {
            LoadBmp(Name, Width, Height, Pixels);
            ADD_FAILURE() << "LoadBmp returned";
        } catch (const FakeWin32::ProcessExit& Exit) {
            EXPECT_NE(Exit.Code, 0u);
        }
        EXPECT_TRUE(FakeWin32::Boxes().empty());
        EXPECT_EQ(Pixels, nullptr);
    }
}

}  // namespace
