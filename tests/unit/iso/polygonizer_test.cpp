/*
 * Checks the polygonizer through the GL calls it makes, logged as text by GlRecorder. Hand-built
 * cubes pin the exact stream in the chrome, smooth and flat looks; InterpolateEdge and ShadeVertex
 * are then tested alone, and last the lattice walk is compared with a plain pass over each cube.
 * The look flags, GridSize, Grid, Cubes and the recorder's log are global and keep their state
 * between tests. So a test sets what it relies on first, calls BuildLattice after changing
 * GridSize, and resets the log just before the calls it measures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "iso/lattice.h"
#include "iso/polygonizer.h"
#include "tests/support/gl_recorder.h"

namespace {

using Lines = std::vector<std::string>;

// A lone cube with uneven sides (2 along x, 4 along y, 6 along z, z falling
// from slot 0 to slot 3) so that every edge midpoint has its own distance
// from the origin, and corner normals (s, s*s, 10) so every edge its own
// midpoint normal. Below corners hold 0.5 and the others 1.5, so each cut
// edge crosses exactly at its midpoint.
class CubeTest : public ::testing::Test {
protected:
    GridPoint Points[8];
    // Holds pointers into Points, so a new Value written there reaches the cube without rebuilding
    // it.
    GridCube Cube;

    void SetUp() override
    {
        const float Offsets[8][3] = {
            {0, 0, 0}, {2, 0, 0}, {2, 0, -6}, {0, 0, -6},
            {0, 4, 0}, {2, 4, 0}, {2, 4, -6}, {0, 4, -6},
        };
        for (int s = 0; s < 8; s++) {
            Points[s].Position = {Offsets[s][0], Offsets[s][1], Offsets[s][2]};
            Points[s].Normal = {float(s), float(s * s), 10.0f};
            Cube.Corners[s] = &Points[s];
        }
        GlRecorder::Reset(GlRecorderMode::Log);
    }

    // Bit s of Index set puts slot s below the level. Index 61 is binary 00111101, so slots 0, 2,
    // 3, 4 and 5 get 0.5 and slots 1, 6 and 7 get 1.5.
    void SetIndex(int Index)
    {
        for (int s = 0; s < 8; s++) Points[s].Value = (Index >> s) & 1 ? 0.5f : 1.5f;
    }

    // The look flags are globals and stay set after the call. The log is cleared last, so the
    // result holds the calls of this one cube and nothing from an earlier Shade or Polygonize.
    Lines Polygonize(int Index, bool Environment, bool Smooth)
    {
        SetIndex(Index);
        EnvironmentMapping = Environment;
        SmoothShading = Smooth;
        GlRecorder::Reset(GlRecorderMode::Log);
        PolygonizeCube(Cube);
        return GlRecorder::CallsAsText();
    }
};

// Edge midpoints of the cube above.
const char* const MidPosition[12] = {
    "1, 0, 0", "2, 0, -3", "1, 0, -6", "0, 0, -3", "1, 4, 0", "2, 4, -3",
    "1, 4, -6", "0, 4, -3", "0, 2, 0", "2, 2, 0", "2, 2, -6", "0, 2, -6",
};
// Entry e is the average of the normals at the two ends of edge e. Edge 5 joins slots 5 and 6, so
// it has (5 + 6) / 2 = 5.5 and (25 + 36) / 2 = 30.5.
const char* const MidNormal[12] = {
    "0.5, 0.5, 10", "1.5, 2.5, 10", "2.5, 6.5, 10", "1.5, 4.5, 10", "4.5, 20.5, 10", "5.5, 30.5, 10",
    "6.5, 42.5, 10", "5.5, 32.5, 10", "2, 8, 10", "3, 13, 10", "4, 20, 10", "5, 29, 10",
};

std::string Vertex(int e) { return std::string("glVertex3fv(") + MidPosition[e] + ")"; }
std::string Normal(int e) { return std::string("glNormal3fv(") + MidNormal[e] + ")"; }

// The colour call ShadeVertex makes for an edge midpoint, as the recorder prints it.
std::string Shade(const char* Position)
{
    Vector3 P;
    // The midpoints are whole numbers, so reading them back from text loses nothing.
    std::sscanf(Position, "%f, %f, %f", &P.x, &P.y, &P.z);
    // Wipes the log, so calls recorded earlier must be copied out before Shade is used.
    GlRecorder::Reset(GlRecorderMode::Log);
    ShadeVertex(P);
    return GlRecorder::CallsAsText().at(0);
}

}  // namespace

// Index 1 cuts edges 0, 8 and 3, in that order. Chrome is expected with SmoothShading both on and
// off, because environment mapping takes precedence over it.
TEST_F(CubeTest, SingleCornerBelowInEachLook)
{
    const Lines Chrome = {"glColor3f(1, 1, 1)",
                          "glNormal3fv(0.5, 0.5, 10)", "glVertex3fv(1, 0, 0)",
                          "glNormal3fv(2, 8, 10)", "glVertex3fv(0, 2, 0)",
                          "glNormal3fv(1.5, 4.5, 10)", "glVertex3fv(0, 0, -3)"};
    EXPECT_EQ(Polygonize(1, true, true), Chrome);
    EXPECT_EQ(Polygonize(1, true, false), Chrome);

    // The midpoints lie 1, 2 and 3 from the origin, which gives the colours (1, 1, 1.1), (2, 2,
    // 2.1) and (3, 3, 3.1), up to float rounding.
    const Lines Smooth = {"glColor3f(1, 1, 1)",
                          "glColor3f(1, 1, 1.10000002)", "glVertex3fv(1, 0, 0)",
                          "glColor3f(2, 2, 2.0999999)", "glVertex3fv(0, 2, 0)",
                          "glColor3f(3, 3, 3.0999999)", "glVertex3fv(0, 0, -3)"};
    EXPECT_EQ(Polygonize(1, false, true), Smooth);

    // In the flat look the third vertex of a triangle gets no colour call, so the colour set for
    // the second one is still current there.
    const Lines Flat = {"glColor3f(1, 1, 1)",
                        "glColor3f(1, 1, 1.10000002)", "glVertex3fv(1, 0, 0)",
                        "glColor3f(2, 2, 2.0999999)", "glVertex3fv(0, 2, 0)",
                        "glVertex3fv(0, 0, -3)"};
    EXPECT_EQ(Polygonize(1, false, false), Flat);
}

// Index 254 has every slot but 0 below, which swaps the second and third points of index 1. In the
// flat look this also changes the last colour sent: it now comes from edge 3 (distance 3) and not
// from edge 8 (distance 2).
TEST_F(CubeTest, SingleCornerAboveGivesTheSamePointsReversed)
{
    const Lines Chrome = {"glColor3f(1, 1, 1)",
                          "glNormal3fv(0.5, 0.5, 10)", "glVertex3fv(1, 0, 0)",
                          "glNormal3fv(1.5, 4.5, 10)", "glVertex3fv(0, 0, -3)",
                          "glNormal3fv(2, 8, 10)", "glVertex3fv(0, 2, 0)"};
    EXPECT_EQ(Polygonize(254, true, false), Chrome);

    const Lines Smooth = {"glColor3f(1, 1, 1)",
                          "glColor3f(1, 1, 1.10000002)", "glVertex3fv(1, 0, 0)",
                          "glColor3f(3, 3, 3.0999999)", "glVertex3fv(0, 0, -3)",
                          "glColor3f(2, 2, 2.0999999)", "glVertex3fv(0, 2, 0)"};
    EXPECT_EQ(Polygonize(254, false, true), Smooth);

    const Lines Flat = {"glColor3f(1, 1, 1)",
                        "glColor3f(1, 1, 1.10000002)", "glVertex3fv(1, 0, 0)",
                        "glColor3f(3, 3, 3.0999999)", "glVertex3fv(0, 0, -3)",
                        "glVertex3fv(0, 2, 0)"};
    EXPECT_EQ(Polygonize(254, false, false), Flat);
}

TEST_F(CubeTest, FiveTrianglesInEachLook)
{
    // Cube index 61: "5 7 0; 5 0 9; 7 11 0; 1 0 10; 11 10 0".
    const int Row[15] = {5, 7, 0, 5, 0, 9, 7, 11, 0, 1, 0, 10, 11, 10, 0};
    // Look 0 is chrome, 1 is smooth and 2 is flat.
    for (int Look = 0; Look < 3; Look++) {
        const bool Environment = Look == 0;
        const bool Smooth = Look == 1;
        SCOPED_TRACE(Look);
        Lines Expected = {"glColor3f(1, 1, 1)"};
        for (int v = 0; v < 15; v++) {
            const int e = Row[v];
            if (Environment) {
                Expected.push_back(Normal(e));
            } else if (v % 3 != 2 || Smooth) {
                // The expected colour comes from ShadeVertex itself, so this test pins where
                // colours appear in the stream; their values are pinned by ColourFromDistance.
                Expected.push_back(Shade(MidPosition[e]));
            }
            Expected.push_back(Vertex(e));
        }
        const Lines Actual = Polygonize(61, Environment, Smooth);
        EXPECT_EQ(Actual, Expected);
        // One leading white call per cube, not per triangle, plus 15 vertices with a normal or
        // colour each gives 1 + 30 = 31. Flat drops one colour in each of the 5 triangles, leaving
        // 26.
        EXPECT_EQ(Actual.size(), Environment ? 31u : Smooth ? 31u : 26u);
    }
}

// Even the leading white colour call must be absent when the cube has no triangle.
TEST_F(CubeTest, EmptyAndFullCubesMakeNoCall)
{
    for (int Look = 0; Look < 3; Look++) {
        for (int Index : {0, 255}) {
            EXPECT_TRUE(Polygonize(Index, Look == 0, Look == 1).empty()) << Index;
            EXPECT_EQ(GlRecorder::CallCount(), 0u);
        }
    }
    // Corners exactly at the level count as not below: nothing either.
    for (GridPoint& P : Points) P.Value = IsoLevel;
    GlRecorder::Reset(GlRecorderMode::Log);
    PolygonizeCube(Cube);
    EXPECT_EQ(GlRecorder::CallCount(), 0u);
}

TEST_F(CubeTest, CornerExactlyAtTheLevelIsNotBelowAndEndsItsEdge)
{
    // Slot 0 below; slot 1 exactly on the level, so edge 0 ends at it.
    SetIndex(1);
    // The index stays 1, so the same three edges are cut, but the first point moves from the
    // midpoint (1, 0, 0) to slot 1 itself at (2, 0, 0), with that corner's own normal (1, 1, 10).
    Points[1].Value = IsoLevel;
    EnvironmentMapping = true;
    GlRecorder::Reset(GlRecorderMode::Log);
    PolygonizeCube(Cube);
    const Lines Expected = {"glColor3f(1, 1, 1)",
                            "glNormal3fv(1, 1, 10)", "glVertex3fv(2, 0, 0)",
                            "glNormal3fv(2, 8, 10)", "glVertex3fv(0, 2, 0)",
                            "glNormal3fv(1.5, 4.5, 10)", "glVertex3fv(0, 0, -3)"};
    EXPECT_EQ(GlRecorder::CallsAsText(), Expected);
}

// B is A negated, so a result taken from the wrong end shows at once and the midpoint is exactly
// zero.
TEST(InterpolateEdge, ExactLevelEqualValuesAndMidpoint)
{
    GridPoint A{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, 0.0f};
    GridPoint B{{-1.0f, -2.0f, -3.0f}, {-4.0f, -5.0f, -6.0f}, 0.0f};
    struct Case {
        float AValue, BValue;
        float Position[3], Normal[3];
    };
    // In the second row plain interpolation would give a factor of (1 + 1) / (0.2 + 1) = 1.67, a
    // point beyond b; getting a back shows that the absolute value is tested first.
    const Case Cases[] = {
        {1.0f, 0.2f, {1, 2, 3}, {4, 5, 6}},      // a on the level
        {-1.0f, 0.2f, {1, 2, 3}, {4, 5, 6}},     // compared by absolute value
        {0.2f, 1.0f, {-1, -2, -3}, {-4, -5, -6}}, // b on the level
        {1.0f, 1.0f, {1, 2, 3}, {4, 5, 6}},      // both: a wins
        {0.7f, 0.7f, {1, 2, 3}, {4, 5, 6}},      // equal values never divide
        {0.5f, 1.5f, {0, 0, 0}, {0, 0, 0}},      // midpoint
        {1.5f, 0.5f, {0, 0, 0}, {0, 0, 0}},
        {0.0f, 2.0f, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& C : Cases) {
        A.Value = C.AValue;
        B.Value = C.BValue;
        // The nines match no expected result, so a path that returned without writing its outputs
        // would fail.
        Vector3 Position{9, 9, 9}, Normal{9, 9, 9};
        InterpolateEdge(A, B, Position, Normal);
        SCOPED_TRACE(testing::Message() << C.AValue << " to " << C.BValue);
        EXPECT_EQ(Position.x, C.Position[0]);
        EXPECT_EQ(Position.y, C.Position[1]);
        EXPECT_EQ(Position.z, C.Position[2]);
        EXPECT_EQ(Normal.x, C.Normal[0]);
        EXPECT_EQ(Normal.y, C.Normal[1]);
        EXPECT_EQ(Normal.z, C.Normal[2]);
    }
}

TEST(InterpolateEdge, FactorIsRoundedToFloatBeforeUse)
{
    // mu = 1/3 as a float is 11184811 / 2^25; 1 - mu is then a tie that
    // rounds down to 0.666666627, where the unrounded third would give
    // 0.666666687.
    const GridPoint A{{1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, 0.0f};
    const GridPoint B{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, 3.0f};
    Vector3 Position, Normal;
    InterpolateEdge(A, B, Position, Normal);
    EXPECT_EQ(Position.x, 0.666666627f);
    EXPECT_EQ(Normal.x, 0.666666627f);
    EXPECT_EQ(Position.y, 0.333333343f);
    EXPECT_EQ(Normal.y, 0.333333343f);
    // Here -1 + 2 * mu is exactly -11184810 / 2^25. The weighted form (1 - mu) * a + mu * b,
    // rounded at each step, would give -11184809 / 2^25, so this also pins the form a + mu * (b -
    // a).
    EXPECT_EQ(Position.z, -0.333333313f);
    EXPECT_EQ(Normal.z, -0.333333313f);
}

TEST(InterpolateEdge, FirstEdgeOfTheFirstCubeAtSizeTwentyFive)
{
    GridSize = 25;
    BuildLattice();
    Grid[0][0][0].Value = 0.5f;
    Grid[1][0][0].Value = 1.5f;
    const GridCube& C = Cubes[0][0][0];
    Vector3 Position, Normal;
    InterpolateEdge(*C.Corners[0], *C.Corners[1], Position, Normal);
    // The lattice spans -1 to 1, so a cell is 2 / 25 = 0.08 wide and its middle lies at -1 + 0.04.
    // That sum may round, hence the tolerant comparison; y and z stay on the lattice's faces and
    // must be exact.
    EXPECT_FLOAT_EQ(Position.x, -0.96f);
    EXPECT_EQ(Position.y, -1.0f);
    EXPECT_EQ(Position.z, 1.0f);
}

TEST(ShadeVertex, ColourFromDistance)
{
    struct Case {
        Vector3 Position;
        const char* Call;
    };
    // With d the distance from the origin, the colour is (d, d, d + 0.1). The third row has d =
    // sqrt(0.09 + 0.16) = 0.5, the same as the second, so direction and sign do not matter.
    const Case Cases[] = {
        {{0.0f, 0.0f, 0.0f}, "glColor3f(0, 0, 0.100000001)"},
        {{0.5f, 0.0f, 0.0f}, "glColor3f(0.5, 0.5, 0.600000024)"},
        {{0.0f, -0.3f, 0.4f}, "glColor3f(0.5, 0.5, 0.600000024)"},
        {{1.0f, 1.0f, -1.0f}, "glColor3f(1.73205078, 1.73205078, 1.8320508)"},
    };
    for (const Case& C : Cases) {
        GlRecorder::Reset(GlRecorderMode::Log);
        ShadeVertex(C.Position);
        EXPECT_EQ(GlRecorder::CallsAsText(), Lines{C.Call});
    }
}

namespace {

// The calls of PolygonizeCube over every active cube, i, j, k order.
std::vector<GlCall> EveryCube()
{
    GlRecorder::Reset(GlRecorderMode::Log);
    for (int32_t i = 0; i < GridSize; i++)
        for (int32_t j = 0; j < GridSize; j++)
            for (int32_t k = 0; k < GridSize; k++) PolygonizeCube(Cubes[i][j][k]);
    // Returned by value, so this stream survives the Reset in the Walk it is compared with.
    return GlRecorder::Calls();
}

// The marks must be renewed after each change to Grid values and before PolygonizeLattice, or the
// walk would work from the previous values. EveryCube does not depend on them.
std::vector<GlCall> Walk()
{
    MarkBelowLevel();
    GlRecorder::Reset(GlRecorderMode::Log);
    PolygonizeLattice();
    return GlRecorder::Calls();
}

void FillValues(float Value)
{
    // The bounds are inclusive because GridSize cubes in a row have GridSize + 1 points.
    for (int i = 0; i <= GridSize; i++)
        for (int j = 0; j <= GridSize; j++)
            for (int k = 0; k <= GridSize; k++) Grid[i][j][k].Value = Value;
}

}  // namespace

// The walk passes over rows it finds uncut; a single odd point anywhere,
// at the lattice's faces and corners too, must still be drawn, and so must
// a 2 x 2 block of odd points that gives four neighbouring rows the same
// count of points below.
TEST(PolygonizeLattice, SameCallsAsEveryCubeAroundOddPoints)
{
    EnvironmentMapping = false;
    SmoothShading = true;
    for (int32_t N : {5, 6}) {
        GridSize = N;
        BuildLattice();
        const int32_t Spots[][3] = {{0, 0, 0}, {N, N, N}, {0, 3, N}, {2, 3, 4}, {N, 1, 0}, {3, 0, 2}, {1, N, 3}};
        for (float Rest : {0.5f, 1.5f, 1.0f}) {
            for (const auto& Spot : Spots) {
                FillValues(Rest);
                // The odd point lies on the other side from the rest: above when the rest is 0.5,
                // below when it is 1.5 or exactly on the level.
                Grid[Spot[0]][Spot[1]][Spot[2]].Value = Rest < 1.0f ? 1.5f : 0.5f;
                const std::vector<GlCall> Expected = EveryCube();
                // Without this, two empty streams would compare equal and prove nothing.
                EXPECT_FALSE(Expected.empty());
                EXPECT_EQ(Walk(), Expected) << "size " << N << ", point " << Spot[0] << "," << Spot[1] << ","
                                            << Spot[2] << " in " << Rest;
            }
            for (int32_t Stagger : {0, 1}) {
                FillValues(Rest);
                // Stagger 0 puts all four odd points at k = 1; stagger 1 puts them at k = 1, 2, 3
                // and 4. The counts per row are then equal but the places differ, so a walk that
                // compared only counts would wrongly skip these rows.
                for (int32_t di = 0; di < 2; di++)
                    for (int32_t dj = 0; dj < 2; dj++)
                        Grid[2 + di][3 + dj][1 + Stagger * (di + 2 * dj)].Value = Rest < 1.0f ? 1.5f : 0.5f;
                // The two calls may run in either order; each resets the log and returns its own
                // copy.
                EXPECT_EQ(Walk(), EveryCube()) << "size " << N << ", block " << Stagger << " in " << Rest;
            }
            FillValues(Rest);
            EXPECT_TRUE(Walk().empty());
        }
    }
}

TEST(PolygonizeLattice, SameCallsAsEveryCubeOnScatteredValues)
{
    // Chrome sends normals in place of the colours compared in the previous test.
    EnvironmentMapping = true;
    GridSize = 13;
    BuildLattice();
    // A fixed seed repeats the same values on every run. It is not reset between rounds, so each
    // round continues the sequence.
    uint32_t Seed = 12345;
    for (int Round = 0; Round < 4; Round++) {
        // Sparse to dense: from a few below to nearly all below.
        const uint32_t Threshold = 1u << (28 + Round);
        for (int i = 0; i <= GridSize; i++)
            for (int j = 0; j <= GridSize; j++)
                for (int k = 0; k <= GridSize; k++) {
                    Seed = Seed * 1664525u + 1013904223u;
                    // Threshold is 2^28 in round 0 and doubles each round, so roughly 1/16, 1/8,
                    // 1/4 and then 1/2 of the points fall below. Of the others, those divisible by
                    // 7 sit exactly on the level, which brings in cut edges that end at a corner.
                    Grid[i][j][k].Value = Seed < Threshold ? 0.25f : Seed % 7 == 0 ? 1.0f : 3.0f;
                }
        const std::vector<GlCall> Expected = EveryCube();
        EXPECT_FALSE(Expected.empty());
        EXPECT_EQ(Walk(), Expected) << "round " << Round;
    }
}
