#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/lattice.h"
#include "tests/unit/iso/on_each_kernel_set.h"

namespace {

class BlobFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(Grid, 0, sizeof Grid);
        std::memcpy(Blobs, InitialBlobs, sizeof Blobs);
        ElapsedTime = 0;
    }

    static void Build(int32_t Size)
    {
        GridSize = Size;
        BuildLattice();
    }

    // Every Value and Normal in the whole array set to a mark.
    static void MarkEverything(float Mark)
    {
        for (auto& Plane : Grid)
            for (auto& Row : Plane)
                for (GridPoint& P : Row) {
                    P.Value = Mark;
                    P.Normal = {Mark, Mark, Mark};
                }
    }
};

constexpr float Infinity = std::numeric_limits<float>::infinity();

}  // namespace

TEST_F(BlobFieldTest, StartingValues)
{
    const float Radius[3] = {0.3f, 0.22f, 0.25f};
    for (int b = 0; b < 3; b++) {
        EXPECT_EQ(InitialBlobs[b].Radius, Radius[b]);
        EXPECT_EQ(InitialBlobs[b].X, 0.0f);
        EXPECT_EQ(InitialBlobs[b].Y, 0.0f);
        EXPECT_EQ(InitialBlobs[b].Z, 0.0f);
    }
}

TEST_F(BlobFieldTest, CentresAtTimeZero)
{
    AnimateBlobs();
    // c = 0.15 is held as a float before it is subtracted.
    const double c = 0.15f;
    EXPECT_EQ(Blobs[0].X, (float)(-0.3 - c));
    EXPECT_EQ(Blobs[0].Y, (float)(0.0 - c));
    EXPECT_EQ(Blobs[1].X, (float)(0.0 + c));
    EXPECT_EQ(Blobs[1].Y, (float)(0.4 - c));
    EXPECT_EQ(Blobs[2].X, -0.4f);
    EXPECT_EQ(Blobs[2].Y, 0.0f);
    EXPECT_FLOAT_EQ(Blobs[0].X, -0.45f);
    EXPECT_FLOAT_EQ(Blobs[0].Y, -0.15f);
    EXPECT_FLOAT_EQ(Blobs[1].X, 0.15f);
    EXPECT_FLOAT_EQ(Blobs[1].Y, 0.25f);
}

TEST_F(BlobFieldTest, PathsStayInThePlaneAndNearTheCentre)
{
    const int32_t Times[] = {1, 17, 999, 123456, 10000000, -5000, 2147483647, -2147483647 - 1};
    for (int32_t t : Times) {
        ElapsedTime = t;
        AnimateBlobs();
        for (int b = 0; b < 3; b++) {
            EXPECT_EQ(Blobs[b].Radius, InitialBlobs[b].Radius) << t;
            EXPECT_EQ(Blobs[b].Z, 0.0f) << t;
            EXPECT_LE(std::fabs(Blobs[b].X), 0.6f) << t << " blob " << b;
            EXPECT_LE(std::fabs(Blobs[b].Y), 0.6f) << t << " blob " << b;
        }
    }
    // Nothing carries over between frames: the same time, the same centres.
    ElapsedTime = 4321;
    AnimateBlobs();
    Blob First[3];
    std::memcpy(First, Blobs, sizeof First);
    ElapsedTime = 99;
    AnimateBlobs();
    ElapsedTime = 4321;
    AnimateBlobs();
    EXPECT_EQ(std::memcmp(First, Blobs, sizeof First), 0);
}

TEST_F(BlobFieldTest, ValuesAgainstHandComputedSums)
{
    // At size 2 the points sit at -1, 0 and +1, so the distances are plain.
    Build(2);
    Blobs[0] = {1.0f, 0.0f, 0.0f, 0.0f};
    Blobs[1] = {0.5f, 1.0f, 1.0f, 0.0f};
    Blobs[2] = {0.5f, -1.0f, 0.0f, 0.0f};
    EvaluateField();

    // (1, 0, 0): 1/1 + 0.25/1 + 0.25/4.
    EXPECT_EQ(Grid[2][1][1].Value, 1.3125f);
    // (-1, 0, 0) is the third centre.
    EXPECT_EQ(Grid[0][1][1].Value, Infinity);
    // (0, 0, 0) is the first centre.
    EXPECT_EQ(Grid[1][1][1].Value, Infinity);
    // (-1, -1, +1): 1/3, then + 0.25/9, then + 0.25/2, rounded to float after each blob.
    const float AfterFirst = (float)(1.0 / 3.0);
    const float AfterSecond = (float)((double)AfterFirst + 0.25 / 9.0);
    EXPECT_EQ(Grid[0][0][0].Value, (float)((double)AfterSecond + 0.125));
    EXPECT_NEAR(Grid[0][0][0].Value, 1.0 / 3 + 0.25 / 9 + 0.125, 1e-7);
    // (1, 1, -1): 1/3 + 0.25/1 + 0.25/6.
    EXPECT_NEAR(Grid[2][2][2].Value, 1.0 / 3 + 0.25 + 0.25 / 6, 1e-7);
}

// The field is formed row by row from per-axis terms; off the plane z = 0
// the mirrored planes no longer pair up, and every point must still get the
// bits of the plain sum over its own position, and its bit in BelowMask.
TEST_F(BlobFieldTest, EveryPointGetsThePlainSumAlsoOffThePlane)
{
    const Blob Cases[][3] = {
        {{0.3f, -0.45f, -0.15f, 0.0f}, {0.22f, 0.15f, 0.25f, 0.0f}, {0.25f, -0.4f, 0.0f, 0.0f}},
        {{0.3f, -0.45f, -0.15f, 0.0f}, {0.22f, 0.15f, 0.25f, 0.0f}, {0.25f, -0.4f, 0.0f, 0.2f}},
        {{0.3f, 0.1f, 0.2f, 0.0f}, {0.22f, 0.15f, 0.25f, -0.04f}, {0.25f, -0.4f, 0.0f, 0.0f}},
        {{0.5f, 0.0f, 0.0f, 0.3f}, {0.22f, 0.0f, 0.0f, 0.0f}, {0.25f, 0.0f, 0.0f, -0.3f}},
    };
    // Every size: each has its own count of distinct planes, so its own
    // padding in the rows' last group of four.
    for (int32_t N = MinGridSize; N <= MaxGridSize; N++) {
        Build(N);
        for (const auto& Case : Cases) {
            std::memcpy(Blobs, Case, sizeof Blobs);
            EvaluateField();
            int Wrong = 0, WrongMasks = 0;
            for (int i = 0; i <= N; i++)
                for (int j = 0; j <= N; j++) {
                    uint64_t Mask = 0;
                    for (int k = 0; k <= N; k++) Mask |= (uint64_t)(Grid[i][j][k].Value < IsoLevel) << k;
                    WrongMasks += BelowMask[i][j] != Mask;
                }
            for (int i = 0; i <= N; i++)
                for (int j = 0; j <= N; j++)
                    for (int k = 0; k <= N; k++) {
                        const Vector3& P = Grid[i][j][k].Position;
                        float Value = 0.0f;
                        for (const Blob& B : Blobs) {
                            const double x = (double)P.x - B.X, y = (double)P.y - B.Y, z = (double)P.z - B.Z;
                            Value = (float)(Value + (double)B.Radius * B.Radius / ((x * x + y * y) + z * z));
                        }
                        Wrong += std::memcmp(&Value, &Grid[i][j][k].Value, sizeof Value) != 0;
                    }
            EXPECT_EQ(Wrong, 0) << "size " << N << ", third blob at z " << Case[2].Z;
            // The below-level masks written with the values agree with them.
            EXPECT_EQ(WrongMasks, 0) << "size " << N << ", third blob at z " << Case[2].Z;
        }
    }
}

// Each kernel set gives the values, normals and masks of SSE2, bit for bit,
// with the blobs on the plane z = 0 (the k / GridSize - k pairs) and off it.
class BlobFieldOnEachKernelSet : public OnEachKernelSet {};

TEST_P(BlobFieldOnEachKernelSet, GivesTheBitsOfSse2)
{
    static GridPoint Sse2[MaxGridSize + 1][MaxGridSize + 1][MaxGridSize + 1];
    static uint64_t Sse2Mask[MaxGridSize + 1][MaxGridSize + 1];
    const KernelSet Set = GetParam();
    for (int32_t N : {5, 6, 25, 37, 50}) {
        GridSize = N;
        BuildLattice();
        for (int32_t Time : {0, 1294, 29016, 123456789}) {
            for (float Z : {0.0f, 0.3f}) {
                ElapsedTime = Time;
                std::memcpy(Blobs, InitialBlobs, sizeof Blobs);
                AnimateBlobs();
                Blobs[2].Z = Z;
                EngineKernels = KernelsSse2;
                EvaluateField();
                ComputeNormals();
                std::memcpy(Sse2, Grid, sizeof Grid);
                std::memcpy(Sse2Mask, BelowMask, sizeof BelowMask);
                EngineKernels = Set;
                EvaluateField();
                ComputeNormals();
                EXPECT_EQ(std::memcmp(Sse2, Grid, sizeof Grid), 0) << "size " << N << ", time " << Time << ", z " << Z;
                EXPECT_EQ(std::memcmp(Sse2Mask, BelowMask, sizeof BelowMask), 0)
                    << "size " << N << ", time " << Time << ", z " << Z;
            }
        }
    }
}

INSTANTIATE_ON_EACH_KERNEL_SET(BlobFieldOnEachKernelSet);

TEST_F(BlobFieldTest, ALoneBlobIsOneAtItsRadius)
{
    Build(50);
    // Two blobs pushed far away add terms below 1e-7.
    Blobs[0] = {0.4f, 0.0f, 0.0f, 0.0f};
    Blobs[1] = {1e-4f, 1000.0f, 0.0f, 0.0f};
    Blobs[2] = {1e-4f, 0.0f, 1000.0f, 0.0f};
    EvaluateField();
    // Points at distance 0.4 along each axis: x = 0.4 is i = 35, y = -0.4 is j = 15, z = 0.4 is k = 15.
    EXPECT_FLOAT_EQ(Grid[35][25][25].Value, 1.0f);
    EXPECT_FLOAT_EQ(Grid[25][15][25].Value, 1.0f);
    EXPECT_FLOAT_EQ(Grid[25][25][15].Value, 1.0f);
    EXPECT_GT(Grid[34][25][25].Value, 1.0f);
    EXPECT_LT(Grid[36][25][25].Value, 1.0f);
}

TEST_F(BlobFieldTest, WritesExactlyTheActivePointsAndInteriorNormals)
{
    for (int32_t N : {5, 50}) {
        SCOPED_TRACE(N);
        Build(N);
        MarkEverything(-7.0f);
        AnimateBlobs();
        EvaluateField();
        ComputeNormals();
        int Values = 0, Normals = 0, Stray = 0;
        for (int i = 0; i <= MaxGridSize; i++)
            for (int j = 0; j <= MaxGridSize; j++)
                for (int k = 0; k <= MaxGridSize; k++) {
                    const GridPoint& P = Grid[i][j][k];
                    const bool Active = i <= N && j <= N && k <= N;
                    const bool Interior = i >= 1 && j >= 1 && k >= 1 && i < N && j < N && k < N;
                    const bool ValueWritten = P.Value != -7.0f;
                    const bool NormalWritten = P.Normal.x != -7.0f || P.Normal.y != -7.0f || P.Normal.z != -7.0f;
                    Values += ValueWritten;
                    Normals += NormalWritten;
                    Stray += (ValueWritten && !Active) || (NormalWritten && !Interior);
                }
        EXPECT_EQ(Values, (N + 1) * (N + 1) * (N + 1));
        EXPECT_EQ(Normals, (N - 1) * (N - 1) * (N - 1));
        EXPECT_EQ(Stray, 0);
    }
}

TEST_F(BlobFieldTest, NormalsTakeTheLowerIndexNeighbourFirst)
{
    Build(2);
    Grid[0][1][1].Value = 3.0f;
    Grid[2][1][1].Value = 1.0f;
    Grid[1][0][1].Value = 5.0f;
    Grid[1][2][1].Value = 1.0f;
    Grid[1][1][0].Value = 1.0f;
    Grid[1][1][2].Value = 9.0f;
    ComputeNormals();
    EXPECT_EQ(Grid[1][1][1].Normal.x, 2.0f);
    EXPECT_EQ(Grid[1][1][1].Normal.y, 4.0f);
    EXPECT_EQ(Grid[1][1][1].Normal.z, -8.0f);
}

TEST_F(BlobFieldTest, NormalSignsAroundABlob)
{
    // One blob at the centre; on the +x and +y sides the field falls outward,
    // so x and y point out, while z falls with k and points back in.
    Build(4);
    Blobs[0] = {0.5f, 0.0f, 0.0f, 0.0f};
    Blobs[1] = {0.0f, 5.0f, 5.0f, 0.0f};
    Blobs[2] = {0.0f, 5.0f, -5.0f, 0.0f};
    EvaluateField();
    ComputeNormals();
    const Vector3& PlusX = Grid[3][2][2].Normal;  // (0.5, 0, 0)
    const Vector3& MinusX = Grid[1][2][2].Normal; // (-0.5, 0, 0)
    const Vector3& PlusY = Grid[2][3][2].Normal;  // (0, 0.5, 0)
    const Vector3& PlusZ = Grid[2][2][1].Normal;  // (0, 0, 0.5)
    const Vector3& MinusZ = Grid[2][2][3].Normal; // (0, 0, -0.5)
    EXPECT_GT(PlusX.x, 0.0f);
    EXPECT_LT(MinusX.x, 0.0f);
    EXPECT_GT(PlusY.y, 0.0f);
    EXPECT_LT(PlusZ.z, 0.0f);
    EXPECT_GT(MinusZ.z, 0.0f);
    // Symmetric neighbours cancel in the other components.
    EXPECT_EQ(PlusX.y, 0.0f);
    EXPECT_EQ(PlusX.z, 0.0f);
}

TEST_F(BlobFieldTest, BoundaryNormalsKeepTheirLastInteriorValue)
{
    Build(50);
    AnimateBlobs();
    EvaluateField();
    ComputeNormals();
    // Grid[25][10][10] is interior at 50 but on the boundary at 25.
    const Vector3 Kept = Grid[25][10][10].Normal;
    EXPECT_TRUE(Kept.x != 0.0f || Kept.y != 0.0f || Kept.z != 0.0f);
    Build(25);
    ElapsedTime = 3000;
    AnimateBlobs();
    EvaluateField();
    ComputeNormals();
    EXPECT_EQ(std::memcmp(&Grid[25][10][10].Normal, &Kept, sizeof Kept), 0);
    // Never interior: still zero.
    EXPECT_EQ(Grid[50][50][50].Normal.x, 0.0f);
    EXPECT_EQ(Grid[0][7][7].Normal.y, 0.0f);
}

TEST_F(BlobFieldTest, APointAtACentreIsInfiniteAndItsNeighboursNormalsToo)
{
    Build(4);
    Blobs[0] = {0.3f, 0.0f, 0.0f, 0.0f};
    EvaluateField();
    ComputeNormals();
    EXPECT_EQ(Grid[2][2][2].Value, Infinity);
    EXPECT_EQ(Grid[1][2][2].Normal.x, -Infinity);
    EXPECT_EQ(Grid[3][2][2].Normal.x, Infinity);
    EXPECT_EQ(Grid[2][1][2].Normal.y, -Infinity);
    EXPECT_EQ(Grid[2][3][2].Normal.y, Infinity);
    EXPECT_EQ(Grid[2][2][1].Normal.z, -Infinity);
    EXPECT_EQ(Grid[2][2][3].Normal.z, Infinity);
    // The point itself differences finite neighbours.
    EXPECT_TRUE(std::isfinite(Grid[2][2][2].Normal.x));
}
