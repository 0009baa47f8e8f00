// Call streams of the one-time set-up, the projection and the option keys.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/lattice.h"
#include "render/render_state.h"
#include "tests/support/fake_win32.h"
#include "tests/support/fake_win32_files.h"
#include "tests/support/bmp_file.h"
#include "tests/support/gl_recorder.h"

namespace {

using Texts = std::vector<std::string>;

// A bottom-up 24-bit BMP whose width is a multiple of 4, so rows carry no
// fill bytes. Pixel p of the file holds the bytes (Seed + p, Seed + p + 1,
// Seed + p + 2) in file (BGR) order.
std::vector<uint8_t> MakeBmp(int32_t Width, int32_t Height, uint8_t Seed)
{
    BmpFields Fields;
    Fields.Width = Width;
    Fields.Height = Height;
    std::vector<uint8_t> File = BmpHeaders(Fields);
    // The count runs on across rows and the cast wraps at 256. With Seed 100 and 8 x 2 pixels,
    // pixel 15 holds 115, 116, 117. Neighbouring pixels differ, so a lost or shifted pixel changes
    // the upload's hash.
    for (int32_t P = 0; P < Width * Height; P++) {
        for (int C = 0; C < 3; C++) File.push_back(static_cast<uint8_t>(Seed + P + C));
    }
    return File;
}

// The bytes GL should receive for such a file: each pixel swapped to RGB.
std::vector<uint8_t> UploadedBytes(const std::vector<uint8_t>& File)
{
    std::vector<uint8_t> Pixels(File.begin() + 54, File.end());
    // The first and third byte trade places and the middle one stays: 10, 11, 12 becomes 12, 11,
    // 10. Rows keep the file's order, bottom row first, which is also the order GL reads an image
    // in.
    for (size_t P = 0; P + 2 < Pixels.size(); P += 3) std::swap(Pixels[P], Pixels[P + 2]);
    return Pixels;
}

// The recorder's pixel hash: FNV-1a over the bytes of the upload.
std::string PixelHashText(const std::vector<uint8_t>& Bytes)
{
    uint64_t H = 1469598103934665603ull;
    for (uint8_t B : Bytes) {
        // The byte goes in before the multiplication, so the result depends on order as well as on
        // values: pixels left in BGR order give another text.
        H ^= B;
        H *= 1099511628211ull;
    }
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, "#%016llx", static_cast<unsigned long long>(H));
    return Buffer;
}

// Lists the six calls one picture costs, in order. Name is the texture name the recorder should
// hand out, counted from 1 after a reset. Width and Height must agree with those File was made
// with.
Texts UploadCalls(int Name, int32_t Width, int32_t Height, const std::vector<uint8_t>& File)
{
    return {
        "glGenTextures(1)",
        "glBindTexture(GL_TEXTURE_2D, " + std::to_string(Name) + ")",
        "glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)",
        "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)",
        "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)",
        "gluBuild2DMipmaps(GL_TEXTURE_2D, 3, " + std::to_string(Width) + ", " + std::to_string(Height) +
            ", GL_RGB, GL_UNSIGNED_BYTE, " + PixelHashText(UploadedBytes(File)) + ")",
    };
}

Texts Concat(std::vector<Texts> Parts)
{
    Texts All;
    for (const Texts& P : Parts) All.insert(All.end(), P.begin(), P.end());
    return All;
}

// State a previous run could have left, so every assignment shows.
void ScrambleRenderState()
{
    // Each value differs from what InitRenderer should leave: GridSize 7 against 25, texture names
    // 77 and 78 against 1 and 2. The failure test reads some of them back to prove that the set-up
    // stopped early.
    EnvironmentMapping = false;
    SmoothShading = false;
    Wireframe = true;
    GridSize = 7;
    ChromeTexture = 77;
    BackgroundTexture = 78;
    for (Blob& B : Blobs) B = Blob{9.0f, 9.0f, 9.0f, 9.0f};
    // The last point and the last cube of a lattice of 25 are wiped, since an earlier test may
    // have built them; otherwise the checks after InitRenderer could pass on leftovers.
    std::memset(&Grid[25][25][25], 0, sizeof(GridPoint));
    std::memset(&Cubes[24][24][24], 0, sizeof(GridCube));
}

class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeWin32::Reset();
        GlRecorder::Reset();
        std::memset(Keys, 0, sizeof Keys);
    }
};

TEST_F(RenderStateTest, InitRendererSetsStateLoadsBothTexturesAndBuildsTheLattice)
{
    // The two pictures differ in size and in bytes, so loads made in the wrong order, or one
    // picture loaded twice, show up in the call stream.
    const std::vector<uint8_t> Chrome = MakeBmp(4, 1, 10);
    const std::vector<uint8_t> Background = MakeBmp(8, 2, 100);
    FakeWin32::AddFile("chrome.bmp", Chrome);
    FakeWin32::AddFile("background.bmp", Background);
    ScrambleRenderState();

    InitRenderer();

    const Texts Expected = Concat({
        {
            "glClearColor(0, 0, 0, 0)",
            "glShadeModel(GL_SMOOTH)",
            "glEnable(GL_DEPTH_TEST)",
            "glDepthFunc(GL_LESS)",
            "glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST)",
            "glEnable(GL_TEXTURE_2D)",
        },
        UploadCalls(1, 4, 1, Chrome),
        UploadCalls(2, 8, 2, Background),
        {
            "glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP)",
            "glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP)",
            "glEnable(GL_NORMALIZE)",
        },
    });
    EXPECT_EQ(GlRecorder::CallsAsText(), Expected);

    // Relative names, chrome first; the fake resolves nothing else.
    ASSERT_EQ(FakeWin32::FileOpens().size(), 2u);
    EXPECT_EQ(FakeWin32::FileOpens()[0].Name, "chrome.bmp");
    EXPECT_EQ(FakeWin32::FileOpens()[1].Name, "background.bmp");

    EXPECT_EQ(ChromeTexture, 1u);
    EXPECT_EQ(BackgroundTexture, 2u);
    EXPECT_TRUE(EnvironmentMapping);
    EXPECT_TRUE(SmoothShading);
    EXPECT_FALSE(Wireframe);
    EXPECT_EQ(GridSize, 25);
    for (int B = 0; B < 3; B++) {
        EXPECT_EQ(Blobs[B].Radius, InitialBlobs[B].Radius) << B;
        EXPECT_EQ(Blobs[B].X, 0.0f) << B;
        EXPECT_EQ(Blobs[B].Y, 0.0f) << B;
        EXPECT_EQ(Blobs[B].Z, 0.0f) << B;
    }
    // The loop above compares Blobs with InitialBlobs and would pass whatever that table held.
    // These three lines pin the table itself.
    EXPECT_EQ(InitialBlobs[0].Radius, 0.3f);
    EXPECT_EQ(InitialBlobs[1].Radius, 0.22f);
    EXPECT_EQ(InitialBlobs[2].Radius, 0.25f);
    // The lattice is laid out for 25: its far corner and last cube exist.
    EXPECT_EQ(Grid[25][25][25].Position.x, 1.0f);
    EXPECT_EQ(Grid[25][25][25].Position.y, 1.0f);
    // z runs against its index: the point at index 25 lies at -1, while the one at index 0 lies at
    // +1.
    EXPECT_EQ(Grid[25][25][25].Position.z, -1.0f);
    // Corner 6 is one step up in all three indices, so cube 24 must point at grid point 25.
    EXPECT_EQ(Cubes[24][24][24].Corners[6], &Grid[25][25][25]);
}

TEST_F(RenderStateTest, InitRendererStopsAtTheFirstTextureThatFailsToLoad)
{
    struct Case {
        const char* Missing;
        size_t OpensExpected;
        size_t CallsExpected;  // GL calls made before the process ends
    };
    // Six state calls come before the first load, and a loaded picture adds the six of
    // UploadCalls: 6 when chrome.bmp is missing, 6 + 6 = 12 when background.bmp is. The failed
    // open counts among the opens.
    const Case Cases[] = {
        {"chrome.bmp", 1, 6},
        {"background.bmp", 2, 12},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Missing);
        // SetUp runs once for the whole test, so each case clears the fake and the recorder
        // itself; otherwise the opens and calls of the first case would add to the second's.
        FakeWin32::Reset();
        GlRecorder::Reset();
        FakeWin32::AddFile("chrome.bmp", MakeBmp(4, 1, 10));
        FakeWin32::AddFile("background.bmp", MakeBmp(4, 1, 20));
        FakeWin32::RemoveFile(C.Missing);
        ScrambleRenderState();

        UINT Code = 0;
        try {
            // The fake ends the process by throwing ProcessExit, which brings control back here
            // with the exit code. A plain return means the failed load was ignored.
            InitRenderer();
            ADD_FAILURE() << "InitRenderer returned";
        } catch (const FakeWin32::ProcessExit& Exit) {
            Code = Exit.Code;
        }
        EXPECT_EQ(Code, 1u);
        EXPECT_EQ(FakeWin32::FileOpens().size(), C.OpensExpected);
        EXPECT_EQ(GlRecorder::Calls().size(), C.CallsExpected);
        ASSERT_FALSE(FakeWin32::Boxes().empty());
        EXPECT_EQ(FakeWin32::Boxes().back().Text, std::string("Unable to load ") + C.Missing);
        // Nothing after the failed load ran.
        EXPECT_EQ(GridSize, 7);
        EXPECT_FALSE(EnvironmentMapping);
        EXPECT_TRUE(Wireframe);
        EXPECT_EQ(Blobs[0].Radius, 9.0f);
    }
}

TEST_F(RenderStateTest, ResizeViewportFitsViewportAndPerspective)
{
    struct Case {
        int32_t Width, Height;
        const char* Viewport;
        const char* Perspective;
    };
    // A height of 0 is raised to 1 before the division, so 640 x 0 gives 640 / 1 = 640; a width of
    // 0 is kept and gives 0. The digits are those of a double: a float 4/3 would read about
    // 1.33333337.
    const Case Cases[] = {
        {800, 600, "glViewport(0, 0, 800, 600)", "gluPerspective(45, 1.3333333333333333, 1, 100)"},
        // Not an integer quotient: 1000 / 600 would be 1.
        {1000, 600, "glViewport(0, 0, 1000, 600)", "gluPerspective(45, 1.6666666666666667, 1, 100)"},
        {640, 0, "glViewport(0, 0, 640, 1)", "gluPerspective(45, 640, 1, 100)"},
        {0, 600, "glViewport(0, 0, 0, 600)", "gluPerspective(45, 0, 1, 100)"},
        {0, 0, "glViewport(0, 0, 0, 1)", "gluPerspective(45, 0, 1, 100)"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Width) + "x" + std::to_string(C.Height));
        GlRecorder::Reset();
        ResizeViewport(C.Width, C.Height);
        // gluPerspective multiplies the current matrix, so the projection matrix has to be
        // selected and reset first. The stream ends on the modelview matrix, so that later
        // transforms do not land in the projection.
        const Texts Expected = {
            C.Viewport,
            "glMatrixMode(GL_PROJECTION)",
            "glLoadIdentity()",
            C.Perspective,
            "glMatrixMode(GL_MODELVIEW)",
            "glLoadIdentity()",
        };
        EXPECT_EQ(GlRecorder::CallsAsText(), Expected);
    }
}

constexpr int KeyE = 0x45;
constexpr int KeyS = 0x53;
constexpr int KeyW = 0x57;
constexpr int KeyPadMinus = 0x6D;
constexpr int KeyPadPlus = 0x6B;

struct RenderFlags {
    bool Environment, Smooth, Wire;
    int32_t Size;
};

TEST_F(RenderStateTest, HandleKeysActsOnEachOptionKeyInOrderAndClearsIt)
{
    const char* TexOff = "glDisable(GL_TEXTURE_2D)";
    const char* TexOn = "glEnable(GL_TEXTURE_2D)";
    const char* LineFront = "glPolygonMode(GL_FRONT, GL_LINE)";
    const char* LineBack = "glPolygonMode(GL_BACK, GL_LINE)";
    const char* FillFront = "glPolygonMode(GL_FRONT, GL_FILL)";
    const char* FillBack = "glPolygonMode(GL_BACK, GL_FILL)";

    struct Case {
        const char* Name;
        RenderFlags Before;
        // Two inner lists mean two presses; a single empty one means a call with nothing held.
        std::vector<std::vector<int>> Rounds;  // keys held for each HandleKeys call
        Texts Calls;
        RenderFlags After;
    };
    const RenderFlags Start = {true, true, false, 25};
    // Sizes stop at 5 and 50. Minus acts before plus, as the rows with both keys show: from 5,
    // minus stays at 5 and plus gives 6, where the other order would end at 5; from 50 it goes to
    // 49 and back to 50. The order inside a round has no effect, since Keys is a table of flags.
    const Case Cases[] = {
        {"nothing held", Start, {{}}, {}, Start},
        {"E", Start, {{KeyE}}, {TexOff}, {false, true, false, 25}},
        {"E with texturing off", {false, true, false, 25}, {{KeyE}}, {TexOn}, Start},
        {"E twice", Start, {{KeyE}, {KeyE}}, {TexOff, TexOn}, Start},
        {"S", Start, {{KeyS}}, {}, {true, false, false, 25}},
        {"W", Start, {{KeyW}}, {LineFront, LineBack}, {true, true, true, 25}},
        {"W twice", Start, {{KeyW}, {KeyW}}, {LineFront, LineBack, FillFront, FillBack}, Start},
        {"minus", Start, {{KeyPadMinus}}, {}, {true, true, false, 24}},
        {"plus", Start, {{KeyPadPlus}}, {}, {true, true, false, 26}},
        {"minus at 5", {true, true, false, 5}, {{KeyPadMinus}}, {}, {true, true, false, 5}},
        {"plus at 50", {true, true, false, 50}, {{KeyPadPlus}}, {}, {true, true, false, 50}},
        {"minus at 6", {true, true, false, 6}, {{KeyPadMinus}}, {}, {true, true, false, 5}},
        {"plus at 49", {true, true, false, 49}, {{KeyPadPlus}}, {}, {true, true, false, 50}},
        {"both keypad keys at 5", {true, true, false, 5}, {{KeyPadMinus, KeyPadPlus}}, {}, {true, true, false, 6}},
        {"both keypad keys at 25", Start, {{KeyPadMinus, KeyPadPlus}}, {}, Start},
        {"both keypad keys at 50", {true, true, false, 50}, {{KeyPadMinus, KeyPadPlus}}, {}, {true, true, false, 50}},
        {"all five", Start, {{KeyPadPlus, KeyW, KeyPadMinus, KeyS, KeyE}}, {TexOff, LineFront, LineBack},
         {false, false, true, 25}},
        // The main keyboard's plus and minus, Escape and the lower-case
        // letters' ASCII codes are not option keys.
        {"other keys", Start, {{0xBB, 0xBD, 0x1B, 'e', 's', 'w', 0x6C, 0x6E}}, {}, Start},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EnvironmentMapping = C.Before.Environment;
        SmoothShading = C.Before.Smooth;
        Wireframe = C.Before.Wire;
        GridSize = C.Before.Size;
        // The lattice is laid out for GridSize, so the size is set first. Rows without a keypad
        // key rebuild nothing, yet the corner checks at the end need a lattice of their size.
        BuildLattice();
        GlRecorder::Reset();

        for (const std::vector<int>& Held : C.Rounds) {
            std::memset(Keys, 0, sizeof Keys);
            for (int Key : Held) Keys[Key] = true;
            // A stale point the rebuild would overwrite shows whether it ran.
            Grid[0][0][0].Position = Vector3{5.0f, 5.0f, 5.0f};
            HandleKeys();

            bool HeldKeypad = false;
            for (int Key : Held) HeldKeypad = HeldKeypad || Key == KeyPadMinus || Key == KeyPadPlus;
            // The rebuild puts this point back at x = -1. It is expected on a keypad key even when
            // the size cannot change, as with minus at 5.
            EXPECT_EQ(Grid[0][0][0].Position.x, HeldKeypad ? -1.0f : 5.0f) << "lattice rebuilt on a keypad key only";

            // Clearing is what makes a press act once: left set, E would toggle texturing again on
            // the next call.
            for (int Key : {KeyE, KeyS, KeyW, KeyPadMinus, KeyPadPlus}) {
                EXPECT_FALSE(Keys[Key]) << "key " << Key << " left set";
            }
            for (int Key : Held) {
                bool Option = Key == KeyE || Key == KeyS || Key == KeyW || Key == KeyPadMinus || Key == KeyPadPlus;
                if (!Option) {
                    EXPECT_TRUE(Keys[Key]) << "key " << Key << " cleared";
                }
            }
        }
        Grid[0][0][0].Position = Vector3{-1.0f, -1.0f, 1.0f};

        EXPECT_EQ(GlRecorder::CallsAsText(), C.Calls);
        EXPECT_EQ(EnvironmentMapping, C.After.Environment);
        EXPECT_EQ(SmoothShading, C.After.Smooth);
        EXPECT_EQ(Wireframe, C.After.Wire);
        EXPECT_EQ(GridSize, C.After.Size);
        // The lattice matches the new size: its far corner is at +1.
        EXPECT_EQ(Grid[GridSize][GridSize][GridSize].Position.x, 1.0f);
        // Corner 1 is one step along the first index, so the last cube must point at the outermost
        // point. At size 26 that is cube 25 and point 26.
        EXPECT_EQ(Cubes[GridSize - 1][0][0].Corners[1], &Grid[GridSize][0][0]);
    }
}

}  // namespace
