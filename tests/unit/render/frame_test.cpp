// The call stream of one frame: fixed prefix through glBegin(GL_TRIANGLES),
// the surface cube by cube, then glEnd.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/lattice.h"
#include "iso/polygonizer.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "tests/support/gl_recorder.h"

namespace {

using Texts = std::vector<std::string>;

constexpr uint32_t TestChrome = 3;
constexpr uint32_t TestBackground = 5;

// The state InitRenderer leaves, without the texture files, and a field
// that holds nothing: a frame that skipped the update draws no surface.
void PrepareScene(int32_t Size, bool Environment, bool Smooth)
{
    for (int B = 0; B < 3; B++) Blobs[B] = InitialBlobs[B];
    EnvironmentMapping = Environment;
    SmoothShading = Smooth;
    Wireframe = false;
    ChromeTexture = TestChrome;
    BackgroundTexture = TestBackground;
    GridSize = Size;
    BuildLattice();
    for (int32_t I = 0; I <= MaxGridSize; I++) {
        for (int32_t J = 0; J <= MaxGridSize; J++) {
            for (int32_t K = 0; K <= MaxGridSize; K++) {
                Grid[I][J][K].Value = 0.0f;
                Grid[I][J][K].Normal = Vector3{0.0f, 0.0f, 0.0f};
            }
        }
    }
}

Texts ExpectedPrefix(const char* Angle)
{
    return {
        "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)",
        "glLoadIdentity()",
        "glTranslatef(0, 0, -2.5)",
        "glDisable(GL_TEXTURE_GEN_S)",
        "glDisable(GL_TEXTURE_GEN_T)",
        "glBindTexture(GL_TEXTURE_2D, 5)",
        "glBegin(GL_QUADS)",
        "glTexCoord2d(0, 0)",
        "glVertex3d(-1.5, -1.1000000000000001, 0)",
        "glTexCoord2d(1, 0)",
        "glVertex3d(1.5, -1.1000000000000001, 0)",
        "glTexCoord2d(1, 1)",
        "glVertex3d(1.5, 1.1000000000000001, 0)",
        "glTexCoord2d(0, 1)",
        "glVertex3d(-1.5, 1.1000000000000001, 0)",
        "glEnd()",
        "glEnable(GL_TEXTURE_GEN_S)",
        "glEnable(GL_TEXTURE_GEN_T)",
        std::string("glRotatef(") + Angle + ", 0, 0, 1)",
        "glBindTexture(GL_TEXTURE_2D, 3)",
        "glBegin(GL_TRIANGLES)",
    };
}

Texts AsText(const std::vector<GlCall>& Calls, size_t From, size_t To)
{
    Texts Result;
    for (size_t I = From; I < To && I < Calls.size(); I++) Result.push_back(GlRecorder::ToText(Calls[I]));
    return Result;
}

TEST(DrawFrameTest, IssuesBackdropRotationAndTheWholeSurfaceAsOneBatch)
{
    struct Case {
        int32_t Size;
        int32_t Time;
        bool Environment, Smooth;
        const char* Angle;
    };
    const Case Cases[] = {
        {5, 0, true, true, "0"},
        {8, 2700, true, true, "90"},
        // A real quotient, not an integer one (that would be 3).
        {6, 100, false, true, "3.33333325"},
        {7, -30, false, false, "-1"},
        // Never reduced to one turn.
        {5, 2147483647, true, true, "71582792"},
        // Fine lattices, where cubes that only touch the surface at one
        // corner or edge are plentiful.
        {37, 4321, true, true, "144.03334"},
        {50, 1000, false, true, "33.3333321"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE("GridSize " + std::to_string(C.Size) + ", ElapsedTime " + std::to_string(C.Time));
        PrepareScene(C.Size, C.Environment, C.Smooth);
        ElapsedTime = C.Time;
        GlRecorder::Reset();

        DrawFrame();

        const std::vector<GlCall> Frame = GlRecorder::Calls();
        const Texts Prefix = ExpectedPrefix(C.Angle);
        ASSERT_GT(Frame.size(), Prefix.size() + 1);
        EXPECT_EQ(AsText(Frame, 0, Prefix.size()), Prefix);
        EXPECT_EQ(GlRecorder::ToText(Frame.back()), "glEnd()");

        // The frame brought the field up to date before it polygonized:
        // redoing the update now changes nothing.
        static GridPoint Drawn[MaxGridSize + 1][MaxGridSize + 1][MaxGridSize + 1];
        std::memcpy(Drawn, Grid, sizeof Grid);
        AnimateBlobs();
        EvaluateField();
        ComputeNormals();
        EXPECT_EQ(std::memcmp(Drawn, Grid, sizeof Grid), 0) << "field or normals not this frame's";

        // The middle is exactly what the cubes emit, i outermost, k innermost.
        GlRecorder::Reset();
        for (int32_t I = 0; I < C.Size; I++) {
            for (int32_t J = 0; J < C.Size; J++) {
                for (int32_t K = 0; K < C.Size; K++) PolygonizeCube(Cubes[I][J][K]);
            }
        }
        const std::vector<GlCall>& Surface = GlRecorder::Calls();
        ASSERT_FALSE(Surface.empty()) << "the blobs cross the lattice at every time";
        const std::vector<GlCall> Middle(Frame.begin() + static_cast<long>(Prefix.size()), Frame.end() - 1);
        ASSERT_EQ(Middle.size(), Surface.size());
        size_t FirstDifference = Middle.size();
        for (size_t I = 0; I < Middle.size(); I++) {
            if (Middle[I] != Surface[I]) {
                FirstDifference = I;
                break;
            }
        }
        EXPECT_EQ(FirstDifference, Middle.size())
            << "at call " << FirstDifference << ": " << GlRecorder::ToText(Middle[FirstDifference]) << " vs "
            << GlRecorder::ToText(Surface[FirstDifference]);
    }
}

TEST(DrawFrameTest, FrameWithoutSurfaceStillDrawsBackdropAndAnEmptyBatch)
{
    PrepareScene(5, true, true);
    // Blobs this small reach no lattice point's threshold.
    for (Blob& B : Blobs) B.Radius = 0.001f;
    ElapsedTime = 2700;
    GlRecorder::Reset();

    DrawFrame();

    Texts Expected = ExpectedPrefix("90");
    Expected.push_back("glEnd()");
    EXPECT_EQ(GlRecorder::CallsAsText(), Expected);
}

TEST(DrawFrameTest, NothingCarriesOverFromThePreviousFrame)
{
    // Same time, same stream: the modelview is reset and nothing accumulates.
    PrepareScene(6, true, true);
    ElapsedTime = 1234;
    GlRecorder::Reset();
    DrawFrame();
    const std::vector<GlCall> First = GlRecorder::Calls();
    ElapsedTime = 4321;
    DrawFrame();
    ElapsedTime = 1234;
    GlRecorder::Reset();
    DrawFrame();
    EXPECT_TRUE(First == GlRecorder::Calls());
}

}  // namespace
