// The reader on the fixture script's files: every form gives the RGB rows of
// its plain 24-bit twin, and every broken file its one box and no picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fake_win32.h"
#include "tests/support/fake_win32_files.h"
#include "texture/bmp.h"
#include "texture/picture.h"

namespace {

// Runs LoadBmp over picture files listed in two text tables, forms.txt for those that must decode
// and broken.txt for those that must be refused. Each table line becomes one test parameter, and
// Load passes the named file through the fake under a fixed name. The tests then compare the
// returned bytes, or the box text, and check the fake's counts of open handles and heap blocks.
const std::string FormsDir = GLIMMERAX_BMP_FORMS_DIR;

std::vector<uint8_t> ReadWhole(const std::string& Path)
{
    std::ifstream Stream(Path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives an empty vector.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& Leaf)
{
    std::ifstream Stream(FormsDir + "/" + Leaf);
    std::vector<std::string> Out;
    for (std::string Line; std::getline(Stream, Line);) {
        if (!Line.empty()) Out.push_back(Line);
    }
    return Out;
}

struct Form {
    std::string File;
    std::string Twin;
    std::string Expected;
    int32_t Width;
    int32_t Height;
};

std::vector<Form> Forms()
{
    std::vector<Form> Out;
    for (const std::string& Line : Lines("forms.txt")) {
        Form F;
        // Fields are split at white space, so the three file names cannot contain any.
        std::istringstream(Line) >> F.File >> F.Twin >> F.Expected >> F.Width >> F.Height;
        Out.push_back(F);
    }
    return Out;
}

struct Broken {
    std::string File;
    std::string Box;
};

std::vector<Broken> BrokenFiles()
{
    std::vector<Broken> Out;
    for (const std::string& Line : Lines("broken.txt")) {
        // Split at the first tab, not at spaces, because the box text contains spaces.
        size_t Tab = Line.find('\t');
        Out.push_back({Line.substr(0, Tab), Line.substr(Tab + 1)});
    }
    return Out;
}

std::string TestName(std::string File)
{
    // Drops a four-character extension and replaces hyphens, which GoogleTest does not accept in
    // names: "a-b.bmp" becomes "a_b".
    File = File.substr(0, File.size() - 4);
    std::replace(File.begin(), File.end(), '-', '_');
    return File;
}

void PrintTo(const Form& F, std::ostream* Out) { *Out << F.File; }
void PrintTo(const Broken& B, std::ostream* Out) { *Out << B.File; }

// Reads the file through the fake; the bytes handed out, or none.
std::vector<uint8_t> Load(const std::string& File, int32_t& Width, int32_t& Height, bool& Loaded)
{
    // Starting afresh makes the boxes, handles and heap counts describe this one load.
    FakeWin32::Reset();
    EXPECT_TRUE(FakeWin32::AddFileFromDisk("picture.bmp", FormsDir + "/" + File)) << File;
    uint8_t* Pixels = nullptr;
    LoadBmp("picture.bmp", Width, Height, Pixels);
    Loaded = Pixels != nullptr;
    // Leaves before the allocation list is read, since a refused file may have made no allocation
    // and back() needs one.
    if (!Loaded) return {};
    // The buffer is the last allocation: its length is what the reader made.
    size_t Length = FakeWin32::HeapAllocations().back();
    return std::vector<uint8_t>(Pixels, Pixels + Length);
}

class FormTable : public ::testing::TestWithParam<Form> {};

TEST_P(FormTable, DecodesToTheRowsOfItsTwin)
{
    const Form& F = GetParam();
    std::vector<uint8_t> Expected = ReadWhole(FormsDir + "/" + F.Expected);
    ASSERT_FALSE(Expected.empty());
    int32_t Width = 0;
    int32_t Height = 0;
    bool Loaded = false;
    std::vector<uint8_t> Got = Load(F.File, Width, Height, Loaded);
    ASSERT_TRUE(Loaded) << (FakeWin32::Boxes().empty() ? "" : FakeWin32::Boxes()[0].Text);
    EXPECT_TRUE(FakeWin32::Boxes().empty());
    EXPECT_EQ(Width, F.Width);
    EXPECT_EQ(Height, F.Height);
    EXPECT_EQ(Got, Expected);
    EXPECT_EQ(FakeWin32::OpenHandleCount(), 0);
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 1);

    std::vector<uint8_t> Twin = Load(F.Twin, Width, Height, Loaded);
    ASSERT_TRUE(Loaded);
    EXPECT_EQ(Twin, Got);

    // The picture reader over the same file in memory: the same rows, and
    // neither a box nor a file call.
    std::vector<uint8_t> File = ReadWhole(FormsDir + "/" + F.File);
    FakeWin32::Reset();
    Picture Decoded = {0, 0, nullptr};
    const char* Problem = DecodePicture(File.data(), static_cast<uint32_t>(File.size()), Decoded);
    ASSERT_EQ(Problem, nullptr) << Problem;
    EXPECT_EQ(Decoded.Width, F.Width);
    EXPECT_EQ(Decoded.Height, F.Height);
    size_t Rows = (static_cast<size_t>(F.Width) * 3 + 3) / 4 * 4 * F.Height;
    ASSERT_LE(Rows, Got.size());
    EXPECT_EQ(std::vector<uint8_t>(Decoded.Pixels, Decoded.Pixels + Rows), std::vector<uint8_t>(Got.begin(), Got.begin() + Rows));
    EXPECT_TRUE(FakeWin32::Boxes().empty());
    EXPECT_TRUE(FakeWin32::CallsNamed({"CreateFileA"}).empty());
    FreePicture(Decoded);
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FormTable, ::testing::ValuesIn(Forms()),
                         [](const ::testing::TestParamInfo<Form>& Info) { return TestName(Info.param.File); });

class BrokenTable : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenTable, OneBoxAndNoPicture)
{
    const Broken& B = GetParam();
    std::vector<uint8_t> Bytes = ReadWhole(FormsDir + "/" + B.File);
    int32_t Width = -7;
    int32_t Height = -9;
    bool Loaded = true;
    Load(B.File, Width, Height, Loaded);
    EXPECT_FALSE(Loaded);
    ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
    EXPECT_EQ(FakeWin32::Boxes()[0].Text, B.Box);
    EXPECT_EQ(FakeWin32::Boxes()[0].Caption, "BMP Unit");
    EXPECT_EQ(FakeWin32::OpenHandleCount(), 0);
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
    // What the header claims never buys memory the file could not fill.
    for (size_t Size : FakeWin32::HeapAllocations()) EXPECT_LE(Size, std::max<size_t>(Bytes.size(), 4u << 20));

    // In memory the same failure comes back as the reader's text, with no box.
    FakeWin32::Reset();
    uint8_t* Pixels = nullptr;
    const char* Problem = DecodeBmp(Bytes.data(), static_cast<uint32_t>(Bytes.size()), Width, Height, Pixels);
    EXPECT_EQ(Pixels, nullptr);
    ASSERT_NE(Problem, nullptr);
    EXPECT_EQ(Problem, B.Box);
    EXPECT_TRUE(FakeWin32::Boxes().empty());
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenTable, ::testing::ValuesIn(BrokenFiles()),
                         [](const ::testing::TestParamInfo<Broken>& Info) { return TestName(Info.param.File); });

TEST(BmpFormFixtures, TableIsComplete)
{
    // Every form the README names, at a width with and without fill bytes.
    EXPECT_GE(Forms().size(), 100u);
    // A missing or shortened list just yields fewer parameters, which the table tests cannot
    // notice themselves.
    EXPECT_GE(BrokenFiles().size(), 30u);
}

}  // namespace
