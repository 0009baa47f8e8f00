#include "iso/polygonizer.h"

#include <cmath>
#include <cstdint>

#include "common/shared_state.h"
#include "iso/tables.h"
#include "platform/gl.h"

// Corner slots at the two ends of each edge, in the order the interpolation
// takes them.
static const int EdgeCorners[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0},
    {4, 5}, {5, 6}, {6, 7}, {7, 4},
    {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

// Loops over set bits step straight from one to the next: testing every bit
// in turn mispredicts a branch at nearly every cut edge and cut cube.
static int32_t LowestBit(uint64_t Mask)
{
    return __builtin_ctzll(Mask);
}

void InterpolateEdge(const GridPoint& a, const GridPoint& b, Vector3& position, Vector3& normal)
{
    // Exact comparisons, before the division, so it never divides by zero.
    if (std::fabs(a.Value) == IsoLevel) {
        position = a.Position;
        normal = a.Normal;
        return;
    }
    if (std::fabs(b.Value) == IsoLevel) {
        position = b.Position;
        normal = b.Normal;
        return;
    }
    if (a.Value == b.Value) {
        position = a.Position;
        normal = a.Normal;
        return;
    }
    const float mu = (float)(((double)IsoLevel - (double)a.Value) / ((double)b.Value - (double)a.Value));
    const double m = (double)mu;
    position.x = (float)((double)a.Position.x + m * ((double)b.Position.x - (double)a.Position.x));
    position.y = (float)((double)a.Position.y + m * ((double)b.Position.y - (double)a.Position.y));
    position.z = (float)((double)a.Position.z + m * ((double)b.Position.z - (double)a.Position.z));
    normal.x = (float)((double)a.Normal.x + ((double)b.Normal.x - (double)a.Normal.x) * m);
    normal.y = (float)((double)a.Normal.y + ((double)b.Normal.y - (double)a.Normal.y) * m);
    normal.z = (float)((double)a.Normal.z + ((double)b.Normal.z - (double)a.Normal.z) * m);
}

void ShadeVertex(const Vector3& position)
{
    const double x = (double)position.x;
    const double y = (double)position.y;
    const double z = (double)position.z;
    const float d = (float)std::sqrt((x * x + y * y) + z * z);
    glColor3f(d, d, (float)((double)d + 0.1));
}

void PolygonizeCube(const GridCube& cube)
{
    const GridPoint* const* Corners = cube.Corners;
    int c = 0;
    for (int s = 0; s < 8; s++) {
        c |= (Corners[s]->Value < IsoLevel) << s;
    }
    const int32_t Edges = EdgeTable[c];
    if (Edges == 0) {
        return;
    }

    // Only the cut edges are filled; the triangle row names no other.
    Vector3 Positions[12];
    Vector3 Normals[12];
    for (uint64_t Cut = (uint64_t)Edges; Cut != 0; Cut &= Cut - 1) {
        const int32_t e = LowestBit(Cut);
        InterpolateEdge(*Corners[EdgeCorners[e][0]], *Corners[EdgeCorners[e][1]], Positions[e], Normals[e]);
    }

    // Read once: the GL calls below cannot change them.
    const bool Chrome = EnvironmentMapping;
    const bool ColourThird = SmoothShading;
    glColor3f(1.0f, 1.0f, 1.0f);
    const int32_t* Row = TriTable[c];
    for (int t = 0; Row[t] != -1; t += 3) {
        for (int v = 0; v < 3; v++) {
            const int e = Row[t + v];
            if (Chrome) {
                glNormal3fv(&Normals[e].x);
            } else if (v < 2 || ColourThird) {
                // Flat: the third vertex keeps the second's colour.
                ShadeVertex(Positions[e]);
            }
            glVertex3fv(&Positions[e].x);
        }
    }
}

uint64_t BelowMask[MaxGridSize + 1][MaxGridSize + 1];

void MarkBelowLevel()
{
    for (int32_t i = 0; i <= GridSize; i++) {
        for (int32_t j = 0; j <= GridSize; j++) {
            const GridPoint* Points = Grid[i][j];
            uint64_t Mask = 0;
            for (int32_t k = 0; k <= GridSize; k++) {
                Mask |= (uint64_t)(Points[k].Value < IsoLevel) << k;
            }
            BelowMask[i][j] = Mask;
        }
    }
}

// Bit k is set for each cube (i, j, k) that the surface cuts. The cube's
// corners are bits k and k + 1 of the four rows (i, j), (i + 1, j), (i, j + 1)
// and (i + 1, j + 1); it is cut unless all eight are below or none is, and
// the others would make no call at all.
static uint64_t CutCubes(int32_t i, int32_t j, int32_t N)
{
    const uint64_t A = BelowMask[i][j];
    const uint64_t B = BelowMask[i + 1][j];
    const uint64_t C = BelowMask[i][j + 1];
    const uint64_t D = BelowMask[i + 1][j + 1];
    const uint64_t Any = A | B | C | D;
    const uint64_t All = A & B & C & D;
    const uint64_t Row = ((uint64_t)1 << N) - 1;
    return (Any | Any >> 1) & ~(All & All >> 1) & Row;
}

// Asks for the cube's corner references and its eight corner points, which
// lie in four rows of Grid, two neighbours in each.
static void PrefetchCube(int32_t i, int32_t j, int32_t k)
{
    __builtin_prefetch(&Cubes[i][j][k]);
    __builtin_prefetch(&Grid[i][j][k]);
    __builtin_prefetch(&Grid[i][j][k + 1].Value);
    __builtin_prefetch(&Grid[i + 1][j][k]);
    __builtin_prefetch(&Grid[i + 1][j][k + 1].Value);
    __builtin_prefetch(&Grid[i][j + 1][k]);
    __builtin_prefetch(&Grid[i][j + 1][k + 1].Value);
    __builtin_prefetch(&Grid[i + 1][j + 1][k]);
    __builtin_prefetch(&Grid[i + 1][j + 1][k + 1].Value);
}

static void PolygonizeRow(int32_t i, int32_t j, uint64_t Cut)
{
    for (; Cut != 0; Cut &= Cut - 1) {
        PolygonizeCube(Cubes[i][j][LowestBit(Cut)]);
    }
}

void PolygonizeLattice()
{
    const int32_t N = GridSize;
    // Rows are found one ahead of the row being drawn, so that the data of
    // its cut cubes is on its way from memory by the time PolygonizeCube
    // reads it; the order of the calls is unchanged.
    uint64_t PendingCut = 0;
    int32_t PendingI = 0, PendingJ = 0;
    for (int32_t i = 0; i < N; i++) {
        for (int32_t j = 0; j < N; j++) {
            const uint64_t Cut = CutCubes(i, j, N);
            for (uint64_t Ahead = Cut; Ahead != 0; Ahead &= Ahead - 1) {
                PrefetchCube(i, j, LowestBit(Ahead));
            }
            PolygonizeRow(PendingI, PendingJ, PendingCut);
            PendingCut = Cut;
            PendingI = i;
            PendingJ = j;
        }
    }
    PolygonizeRow(PendingI, PendingJ, PendingCut);
}
