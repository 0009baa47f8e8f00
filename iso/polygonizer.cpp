// Marching cubes: each cut cube's triangles straight into the open GL batch.

#include "iso/polygonizer.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "common/shared_state.h"
#include "iso/tables.h"
#include "platform/gl.h"

namespace {

// Corner slots at the two ends of each edge, in the order the interpolation
// takes them.
const int EdgeCorners[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0},
    {4, 5}, {5, 6}, {6, 7}, {7, 4},
    {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

// Loops over set bits step straight from one to the next: testing every bit
// in turn mispredicts a branch at nearly every cut edge and cut cube.
[[maybe_unused]] inline int32_t LowestBit(uint64_t Mask)
{
    return __builtin_ctzll(Mask);
}

// The same for the 12 edge bits, in one register on 32-bit builds too.
inline int32_t LowestBit(uint32_t Mask)
{
    return __builtin_ctz(Mask);
}

// Calls Visit(k) for each set bit k of Mask, lowest first. The walk goes a
// machine word at a time: on 32-bit builds a 64-bit lowest-bit step is a
// library call and a two-register borrow, so there each half of the mask
// is walked in one register.
template <typename Visitor>
inline void ForEachBit(uint64_t Mask, Visitor Visit)
{
    // uintptr_t names neither of the two on every target (wasm32: unsigned long).
    using Word = std::conditional<sizeof(uintptr_t) == 8, uint64_t, uint32_t>::type;
    constexpr int32_t WordBits = static_cast<int32_t>(sizeof(Word)) * 8;
    for (int32_t Base = 0; Base < 64; Base += WordBits) {
        for (Word Bits = static_cast<Word>(Mask >> Base); Bits != 0; Bits &= Bits - 1) {
            Visit(Base + LowestBit(Bits));
        }
    }
}

// The crossing factor of an edge whose ends differ in value.
inline float CrossingFactor(const GridPoint& a, const GridPoint& b)
{
    const double Rise = static_cast<double>(b.Value) - static_cast<double>(a.Value);
    return static_cast<float>((static_cast<double>(IsoLevel) - static_cast<double>(a.Value)) / Rise);
}

// InterpolateEdge with the factor already formed (unused when an end decides).
inline void Cross(const GridPoint& a, const GridPoint& b, float mu, Vector3& position, Vector3& normal)
{
    // Exact comparisons, with no tolerance, in this order.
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
    const double m = static_cast<double>(mu);
    const Vector3& P = a.Position;
    const Vector3& Q = b.Position;
    const Vector3& M = a.Normal;
    const Vector3& O = b.Normal;
    position.x = static_cast<float>(static_cast<double>(P.x) + m * (static_cast<double>(Q.x) - static_cast<double>(P.x)));
    position.y = static_cast<float>(static_cast<double>(P.y) + m * (static_cast<double>(Q.y) - static_cast<double>(P.y)));
    position.z = static_cast<float>(static_cast<double>(P.z) + m * (static_cast<double>(Q.z) - static_cast<double>(P.z)));
    normal.x = static_cast<float>(static_cast<double>(M.x) + (static_cast<double>(O.x) - static_cast<double>(M.x)) * m);
    normal.y = static_cast<float>(static_cast<double>(M.y) + (static_cast<double>(O.y) - static_cast<double>(M.y)) * m);
    normal.z = static_cast<float>(static_cast<double>(M.z) + (static_cast<double>(O.z) - static_cast<double>(M.z)) * m);
}

// Bit k is set for each cube (i, j, k) that the surface cuts. The cube's
// corners are bits k and k + 1 of the four rows (i, j), (i + 1, j), (i, j + 1)
// and (i + 1, j + 1); it is cut unless all eight are below or none is, and
// the others would make no call at all.
uint64_t CutCubes(int32_t i, int32_t j, int32_t N)
{
    const uint64_t A = BelowMask[i][j];
    const uint64_t B = BelowMask[i + 1][j];
    const uint64_t C = BelowMask[i][j + 1];
    const uint64_t D = BelowMask[i + 1][j + 1];
    const uint64_t Any = A | B | C | D;
    const uint64_t All = A & B & C & D;
    const uint64_t Row = (uint64_t{1} << N) - 1;
    return (Any | Any >> 1) & ~(All & All >> 1) & Row;
}

// Asks for the cube's corner references and its eight corner points, which
// lie in four rows of Grid, two neighbours in each.
void PrefetchCube(uint32_t i, uint32_t j, uint32_t k)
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

// The cut cubes of the active lattice in drawing order, as i << 16 | j << 8 | k.
uint32_t CutList[MaxGridSize * MaxGridSize * MaxGridSize];

}  // namespace

void InterpolateEdge(const GridPoint& a, const GridPoint& b, Vector3& position, Vector3& normal)
{
    // The ends are tested before the factor is used; when they decide, the
    // factor is never formed, so this never divides by zero.
    const bool EndDecides = std::fabs(a.Value) == IsoLevel || std::fabs(b.Value) == IsoLevel || a.Value == b.Value;
    Cross(a, b, EndDecides ? 0.0f : CrossingFactor(a, b), position, normal);
}

void ShadeVertex(const Vector3& position)
{
    const double x = static_cast<double>(position.x);
    const double y = static_cast<double>(position.y);
    const double z = static_cast<double>(position.z);
    const float d = static_cast<float>(std::sqrt((x * x + y * y) + z * z));
    glColor3f(d, d, static_cast<float>(static_cast<double>(d) + 0.1));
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

    // Only the cut edges are filled; the triangle row names no other. A cut
    // edge joins a point below the level to one that is not, so its ends
    // differ and the factor's division is always defined.
    Vector3 Positions[12];
    Vector3 Normals[12];
    for (uint32_t Cut = static_cast<uint32_t>(Edges); Cut != 0; Cut &= Cut - 1) {
        const int32_t e = LowestBit(Cut);
        const GridPoint& a = *Corners[EdgeCorners[e][0]];
        const GridPoint& b = *Corners[EdgeCorners[e][1]];
        Cross(a, b, CrossingFactor(a, b), Positions[e], Normals[e]);
    }

    // Read once: the GL calls below cannot change them.
    const bool Chrome = EnvironmentMapping;
    const bool ColourThird = SmoothShading;
    glColor3f(1.0f, 1.0f, 1.0f);
    const int32_t* Row = TriTable[c];
    if (Chrome) {
        // The common look on its own: a normal and a vertex per corner.
        for (const int32_t* e = Row; *e != -1; e++) {
            glNormal3fv(&Normals[*e].x);
            glVertex3fv(&Positions[*e].x);
        }
        return;
    }
    for (int t = 0; Row[t] != -1; t += 3) {
        for (int v = 0; v < 3; v++) {
            const int e = Row[t + v];
            if (v < 2 || ColourThird) {
                // Flat: the third vertex keeps the second's colour.
                ShadeVertex(Positions[e]);
            }
            glVertex3fv(&Positions[e].x);
        }
    }
}

void PolygonizeLattice()
{
    const int32_t N = GridSize;
    int32_t Count = 0;
    for (int32_t i = 0; i < N; i++) {
        for (int32_t j = 0; j < N; j++) {
            const uint32_t Row = static_cast<uint32_t>(i) << 16 | static_cast<uint32_t>(j) << 8;
            ForEachBit(CutCubes(i, j, N), [&](int32_t k) { CutList[Count++] = Row | static_cast<uint32_t>(k); });
        }
    }
    // Each cube's data is asked for from memory CubesAhead cubes before it
    // is drawn, so that it has arrived by the time PolygonizeCube reads it;
    // the order of the calls is unchanged.
    constexpr int32_t CubesAhead = 8;
    for (int32_t n = 0; n < Count; n++) {
        if (n + CubesAhead < Count) {
            const uint32_t Ahead = CutList[n + CubesAhead];
            PrefetchCube(Ahead >> 16, (Ahead >> 8) & 0xff, Ahead & 0xff);
        }
        const uint32_t c = CutList[n];
        PolygonizeCube(Cubes[c >> 16][(c >> 8) & 0xff][c & 0xff]);
    }
}
