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
    for (int e = 0; e < 12; e++) {
        if (Edges & (1 << e)) {
            InterpolateEdge(*Corners[EdgeCorners[e][0]], *Corners[EdgeCorners[e][1]], Positions[e], Normals[e]);
        }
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

// One flag per lattice point: its Value is below IsoLevel, the same test
// PolygonizeCube makes for each corner.
static uint8_t Below[MaxGridSize + 1][MaxGridSize + 1][MaxGridSize + 1];
// How many points of each row along k are below.
static int32_t BelowCount[MaxGridSize + 1][MaxGridSize + 1];

static void FlagPlane(int32_t i, int32_t N)
{
    for (int32_t j = 0; j <= N; j++) {
        const GridPoint* Points = Grid[i][j];
        uint8_t* Flags = Below[i][j];
        int32_t Count = 0;
        for (int32_t k = 0; k <= N; k++) {
            Flags[k] = Points[k].Value < IsoLevel;
            Count += Flags[k];
        }
        BelowCount[i][j] = Count;
    }
}

// The cubes of row (i, j) along k that the surface cuts, in k order; the
// others, wholly below or wholly above, would make no call at all.
static int32_t FindCutCubes(int32_t i, int32_t j, int32_t N, int32_t* Cut)
{
    // Four rows all below, or all not below, hold no cut cube; any other
    // mix holds at least one. Most rows of a frame are of the first kind.
    const int32_t Count = BelowCount[i][j];
    if ((Count == 0 || Count == N + 1) && BelowCount[i + 1][j] == Count && BelowCount[i][j + 1] == Count &&
        BelowCount[i + 1][j + 1] == Count) {
        return 0;
    }
    const uint8_t* Row0 = Below[i][j];          // slots 0 and 3
    const uint8_t* Row1 = Below[i + 1][j];      // slots 1 and 2
    const uint8_t* Row4 = Below[i][j + 1];      // slots 4 and 7
    const uint8_t* Row5 = Below[i + 1][j + 1];  // slots 5 and 6
    uint8_t Index[MaxGridSize];
    for (int32_t k = 0; k < N; k++) {
        Index[k] = (uint8_t)(Row0[k] | Row1[k] << 1 | Row1[k + 1] << 2 | Row0[k + 1] << 3 |
                             Row4[k] << 4 | Row5[k] << 5 | Row5[k + 1] << 6 | Row4[k + 1] << 7);
    }
    int32_t CutCount = 0;
    for (int32_t k = 0; k < N; k++) {
        Cut[CutCount] = k;
        CutCount += Index[k] != 0 && Index[k] != 255;
    }
    return CutCount;
}

void PolygonizeLattice()
{
    const int32_t N = GridSize;
    // Rows are found one ahead of the row being drawn, so that the cut
    // cubes' corner references are on their way from memory by the time
    // PolygonizeCube reads them; the order of the calls is unchanged.
    int32_t Cut[2][MaxGridSize];
    int32_t CutCount[2] = {0, 0};
    int32_t PendingI = 0, PendingJ = 0;
    int Pending = -1;

    FlagPlane(0, N);
    for (int32_t i = 0; i < N; i++) {
        FlagPlane(i + 1, N);
        for (int32_t j = 0; j < N; j++) {
            const int Slot = Pending == 0 ? 1 : 0;
            CutCount[Slot] = FindCutCubes(i, j, N, Cut[Slot]);
            for (int32_t n = 0; n < CutCount[Slot]; n++) {
                __builtin_prefetch(&Cubes[i][j][Cut[Slot][n]]);
            }
            if (Pending >= 0) {
                for (int32_t n = 0; n < CutCount[Pending]; n++) {
                    PolygonizeCube(Cubes[PendingI][PendingJ][Cut[Pending][n]]);
                }
            }
            Pending = Slot;
            PendingI = i;
            PendingJ = j;
        }
    }
    if (Pending >= 0) {
        for (int32_t n = 0; n < CutCount[Pending]; n++) {
            PolygonizeCube(Cubes[PendingI][PendingJ][Cut[Pending][n]]);
        }
    }
}
