// Marching cubes: each cut cube's triangles straight into the open GL batch.

#include "iso/polygonizer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common/shared_state.h"
#include "iso/target_words.h"
#include "iso/tables.h"
#include "platform/gl.h"

// The crossing's blend is one of the engine's few x86 vector kernels, with
// its portable twin below it; WebAssembly SIMD runs it too, through
// emscripten's SSE2 headers (see blob_field.cpp).
#if (defined(__x86_64__) || defined(__i386__) || defined(__wasm_simd128__)) && defined(__SSE2__) && \
    !defined(GLIMMERAX_PORTABLE_ISO)
#define GLIMMERAX_POLYGONIZER_SSE2 1
#include <emmintrin.h>
#else
#define GLIMMERAX_POLYGONIZER_SSE2 0
#endif

namespace {

// Corner slots at the two ends of each edge, in the order the interpolation
// takes them.
const int EdgeCorners[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0},
    {4, 5}, {5, 6}, {6, 7}, {7, 4},
    {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

// Loops over set bits step straight from one to the next: testing every bit
// in turn mispredicts a branch at nearly every cut edge and cut cube. By the
// word's size rather than by overloads, so that uintptr_t finds its step
// whatever type it is on the target (unsigned long on wasm32 would match
// neither uint32_t nor uint64_t).
template <typename Word>
inline int32_t LowestBit(Word Mask)
{
    static_assert(sizeof(Word) == 4 || sizeof(Word) == 8, "a 32- or 64-bit word");
    if (sizeof(Word) == 4) {
        return __builtin_ctz(static_cast<uint32_t>(Mask));
    }
    return __builtin_ctzll(static_cast<uint64_t>(Mask));
}

// Calls Visit(k) for each set bit k of Mask, lowest first. The walk goes a
// word (BitWord) at a time: on 32-bit builds a 64-bit lowest-bit step is a
// library call and a two-register borrow, so there each half of the mask
// is walked in one register.
template <typename Visitor>
inline void ForEachBit(uint64_t Mask, Visitor Visit)
{
    using Word = BitWord;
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

// Where the surface crosses one edge: its position and its normal.
struct EdgePoint {
    Vector3 Position;
    Vector3 Normal;
};

// Position and Normal are neighbours in both GridPoint and EdgePoint, so the
// six components of a crossing can be taken as one run of floats.
static_assert(offsetof(GridPoint, Normal) == sizeof(Vector3) && offsetof(EdgePoint, Normal) == sizeof(Vector3) &&
                  sizeof(Vector3) == 3 * sizeof(float),
              "Position and Normal must be adjacent");

// Out := a + m (b - a) for each of the six components, each formed in
// double and rounded to float. The position's m (Q - P) and the normal's
// (O - M) m are the same product.
#if GLIMMERAX_POLYGONIZER_SSE2
// Two components a vector: the same IEEE operations, the same bits.
inline void Blend(const GridPoint& a, const GridPoint& b, double m, EdgePoint& Out)
{
    const __m128 A = _mm_loadu_ps(&a.Position.x);
    const __m128 B = _mm_loadu_ps(&b.Position.x);
    const __m128 ATail = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&a.Normal.y)));
    const __m128 BTail = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&b.Normal.y)));
    const __m128d M = _mm_set1_pd(m);
    const auto Mix = [M](__m128 x, __m128 y) {
        const __m128d From = _mm_cvtps_pd(x);
        __m128 Rounded = _mm_cvtpd_ps(_mm_add_pd(From, _mm_mul_pd(M, _mm_sub_pd(_mm_cvtps_pd(y), From))));
        KEEP_AS_VECTOR(Rounded);
        return Rounded;
    };
    const __m128 Low = Mix(A, B);
    const __m128 High = Mix(_mm_movehl_ps(A, A), _mm_movehl_ps(B, B));
    _mm_storeu_ps(&Out.Position.x, _mm_movelh_ps(Low, High));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&Out.Normal.y), _mm_castps_si128(Mix(ATail, BTail)));
}
#else
inline void Blend(const GridPoint& a, const GridPoint& b, double m, EdgePoint& Out)
{
    const float* A = &a.Position.x;
    const float* B = &b.Position.x;
    float* O = &Out.Position.x;
    for (int n = 0; n < 6; n++) {
        const double From = static_cast<double>(A[n]);
        O[n] = static_cast<float>(From + m * (static_cast<double>(B[n]) - From));
    }
}
#endif

// InterpolateEdge with the factor already formed (unused when an end decides).
inline void Cross(const GridPoint& a, const GridPoint& b, float mu, EdgePoint& Out)
{
    // Exact comparisons, with no tolerance, in this order.
    if (std::fabs(a.Value) == IsoLevel) {
        Out = {a.Position, a.Normal};
        return;
    }
    if (std::fabs(b.Value) == IsoLevel) {
        Out = {b.Position, b.Normal};
        return;
    }
    if (a.Value == b.Value) {
        Out = {a.Position, a.Normal};
        return;
    }
    Blend(a, b, static_cast<double>(mu), Out);
}

// The below-level bits of cube (i, j, k)'s corners, bits k and k + 1 of the
// four rows (i, j), (i + 1, j), (i, j + 1) and (i + 1, j + 1), as the row
// pairs' index: bits 2r and 2r + 1 hold row r's two, r = 0 to 3 in that
// order. Slots 0 and 3 are row 0's, 1 and 2 row 1's, 4 and 7 row 2's, 5
// and 6 row 3's; CaseVertices is indexed by it, so no cube rearranges bits.
inline int32_t CubeIndexOfPairs(int32_t Pairs)
{
    const auto Bit = [Pairs](int n) { return (Pairs >> n) & 1; };
    return Bit(0) | Bit(2) << 1 | Bit(3) << 2 | Bit(1) << 3 | Bit(4) << 4 | Bit(6) << 5 | Bit(7) << 6 | Bit(5) << 7;
}

// Calls Visit(k, Pairs) for each cube (i, j, k) that the surface cuts, k
// rising, with its row pairs' index; A to D are the four rows' masks. A
// cube is cut unless all eight corners are below or none is; the others
// would make no call at all. The rows go a word (BitWord) at a time (on
// 32-bit builds a 64-bit shift by a variable costs several instructions),
// each row shifted up by twice its number so that one shift by k and a
// mask brings its two bits into place: a word holds CubeSpan cubes whole,
// and the window from cube Base is cut out by a constant shift.
using CubeWord = BitWord;
constexpr int32_t CubeSpan = static_cast<int32_t>(sizeof(CubeWord)) * 8 - 7;
static_assert(2 * CubeSpan >= MaxGridSize, "two words of cubes span a row");

template <int32_t Base, typename Visitor>
inline void ForEachCutCubeFrom(uint64_t A, uint64_t B, uint64_t C, uint64_t D, int32_t N, Visitor Visit)
{
    if (N <= Base) {
        return;
    }
    const CubeWord a = static_cast<CubeWord>(A >> Base);
    const CubeWord b = static_cast<CubeWord>(B >> Base);
    const CubeWord c = static_cast<CubeWord>(C >> Base);
    const CubeWord d = static_cast<CubeWord>(D >> Base);
    const int32_t Count = N - Base < CubeSpan ? N - Base : CubeSpan;
    const CubeWord Any = a | b | c | d;
    const CubeWord All = a & b & c & d;
    CubeWord Cut = (Any | Any >> 1) & ~(All & All >> 1) & ((CubeWord{1} << Count) - 1);
    if (Cut == 0) {
        return;
    }
    const CubeWord b2 = b << 2, c4 = c << 4, d6 = d << 6;
    for (; Cut != 0; Cut &= Cut - 1) {
        const int32_t k = LowestBit(Cut);
        const int32_t Pairs =
            static_cast<int32_t>((a >> k & 3) | (b2 >> k & 0xC) | (c4 >> k & 0x30) | (d6 >> k & 0xC0));
        Visit(Base + k, Pairs);
    }
}

template <typename Visitor>
inline void ForEachCutCube(uint64_t A, uint64_t B, uint64_t C, uint64_t D, int32_t N, Visitor Visit)
{
    if ((A | B | C | D) == 0) {
        // All four rows wholly above the level, as most are.
        return;
    }
    ForEachCutCubeFrom<0>(A, B, C, D, N, Visit);
    if (CubeSpan < MaxGridSize) {
        ForEachCutCubeFrom<CubeSpan>(A, B, C, D, N, Visit);
    }
}

// Emits the triangles of a cut cube: Vertices is its row of TriTable with
// each edge number turned into the place of that edge's crossing in
// Points, -1 ending it.
void EmitCube(const EdgePoint* Points, const int32_t* Vertices)
{
    // Read once: the GL calls below cannot change them.
    const bool Chrome = EnvironmentMapping;
    const bool ColourThird = SmoothShading;
    glColor3f(1.0f, 1.0f, 1.0f);
    if (Chrome) {
        // The common look on its own: a normal and a vertex per corner.
        const int32_t* v = Vertices;
        for (; *v != -1; v++) {
            const EdgePoint& P = Points[*v];
            glNormal3fv(&P.Normal.x);
            glVertex3fv(&P.Position.x);
        }
        TriangleCount += static_cast<int32_t>(v - Vertices) / 3;
        return;
    }
    for (int t = 0; Vertices[t] != -1; t += 3) {
        TriangleCount++;
        for (int v = 0; v < 3; v++) {
            const EdgePoint& P = Points[Vertices[t + v]];
            if (v < 2 || ColourThird) {
                // Flat: the third vertex keeps the second's colour.
                ShadeVertex(P.Position);
            }
            glVertex3fv(&P.Position.x);
        }
    }
}

// Each cut edge of a layer is interpolated once, into the entry of its own
// in these arrays, and every cube of the layer that has it reads it from
// there. That gives the bits each cube would compute itself: the crossing
// is a function of the edge's two points alone, taken in the order the
// cube's edge numbering names them, and the cubes around a lattice edge
// that name it from the same end compute the very same thing. Not all of
// them name it from the same end, and the other way round the crossing can
// differ in its last bit, so each way has its entry:
// - x edges (0, 2, 4, 6) lie in one layer; the cubes that have one on
//   their lower-k face run it +x (edges 0 and 4), those that have it on
//   their higher-k face -x (2 and 6);
// - z edges of plane i + 1 run from k to k + 1 (edges 1 and 5), those of
//   plane i from k + 1 to k (3 and 7), so a plane's z edges are taken one
//   way by the layer below it and the other way by the layer above;
// - y edges run +y in every cube (8 to 11) and are shared by the two
//   layers on either side of their plane.
// Entry (j, k) of an array is the edge that starts at row j, point k (the
// lower k for z edges).
constexpr int32_t EdgeRow = MaxGridSize + 1;
constexpr int32_t EdgeArray = EdgeRow * (MaxGridSize + 1);
// Named by their direction in lattice space (z falls as k grows).
enum EdgeKind { XPlus, XMinus, ZMinus, ZPlus, YEven, YOdd, EdgeKinds };
EdgePoint LayerEdges[EdgeKinds * EdgeArray];

// The crossings of the edges from From[k] to To[k] for each k of Mask,
// into Out[k].
void CrossEdges(const GridPoint* From, const GridPoint* To, EdgePoint* Out, uint64_t Mask)
{
    ForEachBit(Mask, [=](int32_t k) {
        Cross(From[k], To[k], CrossingFactor(From[k], To[k]), Out[k]);
    });
}

// The y edges of plane p, into the array of its parity.
void CrossYEdges(int32_t p, int32_t N)
{
    EdgePoint* Out = LayerEdges + (YEven + (p & 1)) * EdgeArray;
    const uint64_t Row = (uint64_t{2} << N) - 1;
    for (int32_t j = 0; j < N; j++) {
        const uint64_t Cut = (BelowMask[p][j] ^ BelowMask[p][j + 1]) & Row;
        if (Cut != 0) {
            CrossEdges(Grid[p][j], Grid[p][j + 1], Out + j * EdgeRow, Cut);
        }
    }
}

// Each case's row of TriTable, indexed by the row pairs' index of the case
// (ForEachCutCube), with its edge numbers turned into places in
// LayerEdges, for the layers of even and of odd i (the y edges of a
// layer's two planes swap arrays from one layer to the next): edge e of
// cube (i, j, k) is at Offset[e] from entry (j, k) of the first array.
int32_t CaseVertices[2][256][16];
bool CaseVerticesMade;

void MakeCaseVertices()
{
    constexpr int32_t Kind = EdgeArray;
    for (int Parity = 0; Parity < 2; Parity++) {
        const int32_t YLower = (YEven + Parity) * Kind;
        const int32_t YUpper = (YEven + (1 - Parity)) * Kind;
        const int32_t Offset[12] = {
            XPlus * Kind,           ZMinus * Kind,           XMinus * Kind + 1,           ZPlus * Kind,
            XPlus * Kind + EdgeRow, ZMinus * Kind + EdgeRow, XMinus * Kind + EdgeRow + 1, ZPlus * Kind + EdgeRow,
            YLower,                 YUpper,                  YUpper + 1,                  YLower + 1,
        };
        for (int32_t Pairs = 0; Pairs < 256; Pairs++) {
            const int32_t c = CubeIndexOfPairs(Pairs);
            for (int t = 0; t < 16; t++) {
                const int32_t e = TriTable[c][t];
                CaseVertices[Parity][Pairs][t] = e == -1 ? -1 : Offset[e];
            }
        }
    }
    CaseVerticesMade = true;
}

}  // namespace

int32_t TriangleCount = 0;

void InterpolateEdge(const GridPoint& a, const GridPoint& b, Vector3& position, Vector3& normal)
{
    // The ends are tested before the factor is used; when they decide, the
    // factor is never formed, so this never divides by zero.
    const bool EndDecides = std::fabs(a.Value) == IsoLevel || std::fabs(b.Value) == IsoLevel || a.Value == b.Value;
    EdgePoint Out;
    Cross(a, b, EndDecides ? 0.0f : CrossingFactor(a, b), Out);
    position = Out.Position;
    normal = Out.Normal;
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
    EdgePoint Points[12];
    for (uint32_t Cut = static_cast<uint32_t>(Edges); Cut != 0; Cut &= Cut - 1) {
        const int32_t e = LowestBit(Cut);
        const GridPoint& a = *Corners[EdgeCorners[e][0]];
        const GridPoint& b = *Corners[EdgeCorners[e][1]];
        Cross(a, b, CrossingFactor(a, b), Points[e]);
    }
    // Each edge's crossing is at its own number in Points.
    EmitCube(Points, TriTable[c]);
}

void PolygonizeLayer(int32_t i)
{
    if (!CaseVerticesMade) {
        MakeCaseVertices();
    }
    const int32_t N = GridSize;
    const uint64_t Row = (uint64_t{2} << N) - 1;
    const uint64_t Starts = (uint64_t{1} << N) - 1;
    // The y edges of plane i came with the layer before.
    if (i == 0) {
        CrossYEdges(0, N);
    }
    CrossYEdges(i + 1, N);
    for (int32_t j = 0; j <= N; j++) {
        const GridPoint* Lower = Grid[i][j];
        const GridPoint* Upper = Grid[i + 1][j];
        const uint64_t A = BelowMask[i][j];
        const uint64_t B = BelowMask[i + 1][j];
        if ((A | B) == 0) {
            // Both rows wholly above the level, as most are: no edge is cut.
            continue;
        }
        EdgePoint* Edges = LayerEdges + j * EdgeRow;
        const uint64_t AlongX = (A ^ B) & Row;
        if (AlongX != 0) {
            CrossEdges(Lower, Upper, Edges + XPlus * EdgeArray, AlongX & Starts);
            CrossEdges(Upper, Lower, Edges + XMinus * EdgeArray, AlongX & ~uint64_t{1});
        }
        // Plane i + 1 from k to k + 1, plane i from k + 1 to k.
        const uint64_t AlongZAbove = (B ^ B >> 1) & Starts;
        if (AlongZAbove != 0) {
            CrossEdges(Upper, Upper + 1, Edges + ZMinus * EdgeArray, AlongZAbove);
        }
        const uint64_t AlongZBelow = (A ^ A >> 1) & Starts;
        if (AlongZBelow != 0) {
            CrossEdges(Lower + 1, Lower, Edges + ZPlus * EdgeArray, AlongZBelow);
        }
    }

    const int32_t(*Vertices)[16] = CaseVertices[i & 1];
    for (int32_t j = 0; j < N; j++) {
        const uint64_t A = BelowMask[i][j];
        const uint64_t B = BelowMask[i + 1][j];
        const uint64_t C = BelowMask[i][j + 1];
        const uint64_t D = BelowMask[i + 1][j + 1];
        const EdgePoint* Cube = LayerEdges + j * EdgeRow;
        ForEachCutCube(A, B, C, D, N, [=](int32_t k, int32_t Pairs) { EmitCube(Cube + k, Vertices[Pairs]); });
    }
}

void PolygonizeLattice()
{
    for (int32_t i = 0; i < GridSize; i++) {
        PolygonizeLayer(i);
    }
}
