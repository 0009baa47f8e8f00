/*
 * Checks the geometry that BuildLattice writes into the global Grid and Cubes: where each point
 * lies, which points a cube's corners refer to, and what a rebuild at another size leaves alone.
 * Each test sets a size through Build and then reads the arrays directly. The two slot tables hold
 * the expected corner order, once as index offsets and once as steps in space, and differ only in
 * the sign of the third axis, because z falls as k rises.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "iso/lattice.h"

namespace {

// Grid offsets (di, dj, dk) of each corner slot.
constexpr int SlotOffset[8][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
    {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1},
};

// The same slots as lattice-space steps of the spacing h.
constexpr int SlotStep[8][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1},
    {0, 1, 0}, {1, 1, 0}, {1, 1, -1}, {0, 1, -1},
};

void Build(int32_t Size)
{
    // BuildLattice takes no argument, so the size has to be in the shared GridSize before the
    // call.
    GridSize = Size;
    BuildLattice();
}

class LatticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both arrays are globals that outlive a test. Without clearing, entries from a larger
        // lattice built earlier would be counted as written by the size 5 test.
        std::memset(Grid, 0, sizeof Grid);
        std::memset(Cubes, 0, sizeof Cubes);
    }
};

}  // namespace

TEST_F(LatticeTest, PositionsSpanMinusOneToOneWithZFalling)
{
    for (int32_t N : {5, 25, 50}) {
        SCOPED_TRACE(N);
        Build(N);
        const double h = 2.0 / N;
        EXPECT_EQ(Grid[0][0][0].Position.x, -1.0f);
        EXPECT_EQ(Grid[N][0][0].Position.x, 1.0f);
        EXPECT_EQ(Grid[0][0][0].Position.y, -1.0f);
        EXPECT_EQ(Grid[0][N][0].Position.y, 1.0f);
        EXPECT_EQ(Grid[0][0][0].Position.z, 1.0f);
        EXPECT_EQ(Grid[0][0][N].Position.z, -1.0f);
        // Only an even size has a middle index: at 50 it is 25, and -1 + 25 * 0.04 is 0. At 5 and
        // 25 the centre falls between points.
        if (N % 2 == 0) {
            const int m = N / 2;
            EXPECT_EQ(Grid[m][m][m].Position.x, 0.0f);
            EXPECT_EQ(Grid[m][m][m].Position.y, 0.0f);
            EXPECT_EQ(Grid[m][m][m].Position.z, 0.0f);
        }
        for (int i = 0; i <= N; i++) {
            for (int j = 0; j <= N; j++) {
                for (int k = 0; k <= N; k++) {
                    // Points sharing an index must share that coordinate exactly, so those checks
                    // use equality. The distance from the ideal position is only held to 1e-6,
                    // since the stored floats are rounded.
                    const Vector3& P = Grid[i][j][k].Position;
                    // x follows i alone, y j alone, z k alone, one spacing apart.
                    ASSERT_EQ(P.x, Grid[i][0][0].Position.x);
                    ASSERT_EQ(P.y, Grid[0][j][0].Position.y);
                    ASSERT_EQ(P.z, Grid[0][0][k].Position.z);
                    ASSERT_NEAR(P.x, -1.0 + i * h, 1e-6);
                    ASSERT_NEAR(P.y, -1.0 + j * h, 1e-6);
                    ASSERT_NEAR(P.z, 1.0 - k * h, 1e-6);
                }
            }
        }
    }
}

TEST_F(LatticeTest, SizeFiveTakesTheListedValuesAndNothingBeyond)
{
    Build(5);
    const float Expected[6] = {-1.0f, -0.6f, -0.2f, 0.2f, 0.6f, 1.0f};
    for (int n = 0; n <= 5; n++) {
        EXPECT_EQ(Grid[n][0][0].Position.x, Expected[n]) << n;
        EXPECT_EQ(Grid[0][n][0].Position.y, Expected[n]) << n;
        EXPECT_EQ(Grid[0][0][n].Position.z, -Expected[n]) << n;
    }
    // No coordinate is zero at an odd size, so zero marks an untouched entry.
    int Inside = 0, Outside = 0, Cells = 0, CellsOutside = 0;
    for (int i = 0; i <= MaxGridSize; i++)
        for (int j = 0; j <= MaxGridSize; j++)
            for (int k = 0; k <= MaxGridSize; k++) {
                const Vector3& P = Grid[i][j][k].Position;
                // Size 5 has six points per axis, indices 0 to 5, so 6 * 6 * 6 = 216 are active,
                // but only 5 * 5 * 5 = 125 cubes.
                const bool Active = i <= 5 && j <= 5 && k <= 5;
                if (Active) {
                    Inside += P.x != 0.0f && P.y != 0.0f && P.z != 0.0f;
                } else {
                    Outside += P.x != 0.0f || P.y != 0.0f || P.z != 0.0f;
                }
                // The bounds are tested before Cubes is read, because a point at MaxGridSize has
                // no next point and so starts no cube. A null first corner marks a cube that was
                // never filled since SetUp.
                if (i < MaxGridSize && j < MaxGridSize && k < MaxGridSize && Cubes[i][j][k].Corners[0]) {
                    (i < 5 && j < 5 && k < 5 ? Cells : CellsOutside)++;
                }
            }
    EXPECT_EQ(Inside, 216);
    EXPECT_EQ(Outside, 0);
    EXPECT_EQ(Cells, 125);
    EXPECT_EQ(CellsOutside, 0);
}

TEST_F(LatticeTest, CornerSlotsReferToTheSlotTable)
{
    for (int32_t N : {5, 25, 50}) {
        SCOPED_TRACE(N);
        Build(N);
        const double h = 2.0 / N;
        for (int i = 0; i < N; i++)
            for (int j = 0; j < N; j++)
                for (int k = 0; k < N; k++) {
                    const GridCube& C = Cubes[i][j][k];
                    const Vector3& Origin = C.Corners[0]->Position;
                    for (int s = 0; s < 8; s++) {
                        // Addresses are compared, not coordinates: corners must point into Grid
                        // itself, so a cube sees whatever is later stored in its points. Slot 6 of
                        // cube 0,0,0 is Grid[1][1][1], for example.
                        ASSERT_EQ(C.Corners[s], &Grid[i + SlotOffset[s][0]][j + SlotOffset[s][1]][k + SlotOffset[s][2]])
                            << "cube " << i << "," << j << "," << k << " slot " << s;
                        const Vector3& P = C.Corners[s]->Position;
                        ASSERT_NEAR(P.x - Origin.x, SlotStep[s][0] * h, 1e-6);
                        ASSERT_NEAR(P.y - Origin.y, SlotStep[s][1] * h, 1e-6);
                        ASSERT_NEAR(P.z - Origin.z, SlotStep[s][2] * h, 1e-6);
                    }
                }
    }
}

TEST_F(LatticeTest, FirstCubeAtSizeTwentyFive)
{
    Build(25);
    const GridCube& C = Cubes[0][0][0];
    for (int s = 0; s < 8; s++) {
        const Vector3& P = C.Corners[s]->Position;
        // The spacing is 2 / 25 = 0.08, so a stepped corner lies at -1 + 0.08 = -0.92, or at 1 -
        // 0.08 = 0.92 in z. A step of -1 counts as true here as well.
        EXPECT_EQ(P.x, SlotStep[s][0] ? -0.92f : -1.0f) << s;
        EXPECT_EQ(P.y, SlotStep[s][1] ? -0.92f : -1.0f) << s;
        EXPECT_EQ(P.z, SlotStep[s][2] ? 0.92f : 1.0f) << s;
    }
    EXPECT_EQ(C.Corners[2]->Position.x, -0.92f);
    EXPECT_EQ(C.Corners[2]->Position.y, -1.0f);
    EXPECT_EQ(C.Corners[2]->Position.z, 0.92f);
}

TEST_F(LatticeTest, RebuildLeavesValuesNormalsAndOutgrownEntries)
{
    Build(30);
    for (int i = 0; i <= 30; i++)
        for (int j = 0; j <= 30; j++)
            for (int k = 0; k <= 30; k++) {
                // The marks vary with the indices, so an entry that was moved or cleared shows up
                // as well as one overwritten.
                Grid[i][j][k].Value = 3.5f + i;
                Grid[i][j][k].Normal = {1.0f * i, 2.0f * j, 3.0f * k};
            }
    // Static keeps nearly 30,000 points off the stack. The copy goes row by row because Grid's
    // rows are longer than 31 points, so a single block copy would not line up.
    static GridPoint Before[31][31][31];
    for (int i = 0; i <= 30; i++)
        for (int j = 0; j <= 30; j++) std::memcpy(Before[i][j], Grid[i][j], sizeof Before[i][j]);
    // First index 29 is the last cube layer at size 30 and drops out at size 29, so this cube must
    // survive the shrink untouched.
    const GridCube EdgeCube = Cubes[29][3][4];

    // The same size again changes nothing at all.
    Build(30);
    for (int i = 0; i <= 30; i++)
        for (int j = 0; j <= 30; j++) ASSERT_EQ(std::memcmp(Before[i][j], Grid[i][j], sizeof Before[i][j]), 0);

    // Shrinking leaves what lies beyond the new bound as it was.
    Build(29);
    // Index 30 still holds the 1.0 it got at size 30, while index 29 has become the new edge and
    // reaches 1.0 too.
    EXPECT_EQ(Grid[30][7][8].Position.x, 1.0f);
    EXPECT_EQ(Grid[29][7][8].Position.x, 1.0f);
    EXPECT_EQ(Grid[7][8][30].Position.z, -1.0f);
    EXPECT_EQ(std::memcmp(&Cubes[29][3][4], &EdgeCube, sizeof EdgeCube), 0);
    for (int i = 0; i <= 30; i++)
        for (int j = 0; j <= 30; j++)
            for (int k = 0; k <= 30; k++) {
                // This covers active and outgrown points alike: a rebuild may move positions but
                // must not touch the field.
                ASSERT_EQ(Grid[i][j][k].Value, Before[i][j][k].Value);
                ASSERT_EQ(std::memcmp(&Grid[i][j][k].Normal, &Before[i][j][k].Normal, sizeof(Vector3)), 0);
            }

    // Growing back rewrites the newly active entries for the new spacing.
    Build(30);
    // Back at spacing 2 / 30, index 29 lies at about 0.933 again, not at the edge value it held at
    // size 29.
    EXPECT_EQ(Grid[29][7][8].Position.x, Before[29][7][8].Position.x);
    EXPECT_LT(Grid[29][7][8].Position.x, 1.0f);
    for (int i = 0; i <= 30; i++)
        for (int j = 0; j <= 30; j++) ASSERT_EQ(std::memcmp(Before[i][j], Grid[i][j], sizeof Before[i][j]), 0);
    EXPECT_EQ(std::memcmp(&Cubes[29][3][4], &EdgeCube, sizeof EdgeCube), 0);
}
