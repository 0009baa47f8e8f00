// The rendered surface against the ray-cast oracle: where the depth buffer
// holds something nearer than the backdrop, the oracle's ray must meet the
// field's threshold, and the other way round.

#include <cstdio>

#include "iso/lattice.h"
#include "iso/polygonizer.h"
#include "platform/gl.h"
#include "tests/render/program_scene.h"

namespace {

using SurfaceOracleTest = ProgramScene;

double AngleAt(int32_t Time) { return Time / 30.0; }

TEST_F(SurfaceOracleTest, RenderedSurfaceCoversWhatTheOracleSees)
{
    struct Case {
        int32_t Size;
        int32_t Time;
        double MinIou;
    };
    const Case Cases[] = {
        {50, 0, 0.99}, {50, 1000, 0.99}, {50, 2700, 0.99}, {50, 5555, 0.99},
        {25, 0, 0.98}, {25, 2700, 0.98}, {25, 7777, 0.98},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE("GridSize " + std::to_string(C.Size) + ", ElapsedTime " + std::to_string(C.Time));
        SetGridSize(C.Size);
        const std::vector<uint8_t> Rendered = SurfaceMask(DrawAt(C.Time));
        const std::vector<uint8_t> Seen = OracleMask({800, 600, AngleAt(C.Time)}, OracleBlobsAt(C.Time));
        size_t Count = 0;
        for (uint8_t M : Seen) Count += M;
        ASSERT_GT(Count, 10000u) << "the oracle sees the blobs";
        const double Iou = MaskIou(Rendered, Seen);
        std::printf("GridSize %d, ElapsedTime %d: IoU %.4f over %zu oracle pixels\n", C.Size, C.Time, Iou, Count);
        EXPECT_GE(Iou, C.MinIou);
    }
}

// The frame's steps again, drawn by the test, leaving out the triangles of
// cubes with one index: a table row gone wrong. Needs this frame's field.
void DrawFrameWithoutRow(int DroppedIndex, size_t& Dropped)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -2.5f);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glBindTexture(GL_TEXTURE_2D, BackgroundTexture);
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0);
    glVertex3d(-1.5, -1.1, 0.0);
    glTexCoord2d(1.0, 0.0);
    glVertex3d(1.5, -1.1, 0.0);
    glTexCoord2d(1.0, 1.0);
    glVertex3d(1.5, 1.1, 0.0);
    glTexCoord2d(0.0, 1.0);
    glVertex3d(-1.5, 1.1, 0.0);
    glEnd();
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glRotatef(static_cast<float>(ElapsedTime / 30.0), 0.0f, 0.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, ChromeTexture);
    glBegin(GL_TRIANGLES);
    Dropped = 0;
    for (int32_t I = 0; I < GridSize; I++) {
        for (int32_t J = 0; J < GridSize; J++) {
            for (int32_t K = 0; K < GridSize; K++) {
                const GridCube& Cube = Cubes[I][J][K];
                int Index = 0;
                for (int S = 0; S < 8; S++) Index |= (Cube.Corners[S]->Value < IsoLevel ? 1 : 0) << S;
                if (Index == DroppedIndex) {
                    Dropped++;
                    continue;
                }
                PolygonizeCube(Cube);
            }
        }
    }
    glEnd();
}

TEST_F(SurfaceOracleTest, ComparisonCatchesWrongTurnMirroredAxisAndMissingTableRow)
{
    const int32_t Time = 1000;  // a turn of 33 degrees
    SetGridSize(50);
    const std::vector<uint8_t> Rendered = SurfaceMask(DrawAt(Time));
    const OracleBlobs Blobs = OracleBlobsAt(Time);
    const double Sound = MaskIou(Rendered, OracleMask({800, 600, AngleAt(Time)}, Blobs));
    ASSERT_GE(Sound, 0.99);

    const double WrongTurn = MaskIou(Rendered, OracleMask({800, 600, -AngleAt(Time)}, Blobs));
    OracleView Mirrored = {800, 600, AngleAt(Time)};
    Mirrored.MirrorX = true;
    const double MirroredX = MaskIou(Rendered, OracleMask(Mirrored, Blobs));

    // The test's own replay of the frame matches the program's exactly...
    size_t None = 0;
    DrawFrameWithoutRow(-1, None);
    EXPECT_EQ(SurfaceMask(ReadFrame()), Rendered);
    // ...and without row 51 (slots 0, 1, 4 and 5 outside: a face whose
    // outside is toward the viewer, the caps the camera looks at) it shows
    // holes through which the backdrop appears.
    size_t Dropped = 0;
    DrawFrameWithoutRow(51, Dropped);
    const double MissingRow = MaskIou(SurfaceMask(ReadFrame()), OracleMask({800, 600, AngleAt(Time)}, Blobs));

    std::printf("IoU sound %.4f, turned the wrong way %.4f, x mirrored %.4f, row 51 dropped (%zu cubes) %.4f\n",
                Sound, WrongTurn, MirroredX, Dropped, MissingRow);
    EXPECT_GT(Dropped, 0u);
    EXPECT_LT(WrongTurn, 0.99);
    EXPECT_LT(MirroredX, 0.99);
    EXPECT_LT(MissingRow, 0.99);
}

// The mask turned by a quarter about the view's centre (800 x 600: the
// centre lies between pixels 399/400 and 299/300).
std::vector<uint8_t> QuarterTurn(const std::vector<uint8_t>& Mask, bool Clockwise)
{
    std::vector<uint8_t> Out(Mask.size(), 0);
    for (int Y = 0; Y < 600; Y++) {
        for (int X = 0; X < 800; X++) {
            // Where this pixel's content comes from.
            const int Sx = Clockwise ? 699 - Y : 100 + Y;
            const int Sy = Clockwise ? X - 100 : 699 - X;
            if (Sx < 0 || Sx >= 800 || Sy < 0 || Sy >= 600) continue;
            Out[static_cast<size_t>(Y) * 800 + X] = Mask[static_cast<size_t>(Sy) * 800 + Sx];
        }
    }
    return Out;
}

TEST_F(SurfaceOracleTest, At2700TheSurfaceIsTurnedAQuarterCounterClockwise)
{
    SetGridSize(50);
    const std::vector<uint8_t> Rendered = SurfaceMask(DrawAt(2700));
    // The blobs where they stand at 2700, not turned.
    const std::vector<uint8_t> Unturned = OracleMask({800, 600, 0.0}, OracleBlobsAt(2700));
    const double TurnedBack = MaskIou(QuarterTurn(Rendered, true), Unturned);
    const double TurnedFurther = MaskIou(QuarterTurn(Rendered, false), Unturned);
    const double AsDrawn = MaskIou(Rendered, Unturned);
    std::printf("IoU against the unturned blobs: turned back clockwise %.4f, counter-clockwise %.4f, as drawn %.4f\n",
                TurnedBack, TurnedFurther, AsDrawn);
    EXPECT_GE(TurnedBack, 0.99);
    EXPECT_LT(TurnedFurther, 0.9);
    EXPECT_LT(AsDrawn, 0.9);
}

}  // namespace
