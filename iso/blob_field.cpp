// The three blobs, their field over the lattice, and its normals.

#include "iso/blob_field.h"

#include <cmath>
#include <cstddef>

#include "common/shared_state.h"
#include "iso/kernel_set.h"
#include "iso/lattice.h"
#include "iso/target_words.h"

#if GLIMMERAX_ISO_X86
#include <immintrin.h>
#elif GLIMMERAX_ISO_SSE2
#include <emmintrin.h>
#endif

Blob Blobs[3];

const Blob InitialBlobs[3] = {
    {0.3f, 0.0f, 0.0f, 0.0f},
    {0.22f, 0.0f, 0.0f, 0.0f},
    {0.25f, 0.0f, 0.0f, 0.0f},
};

void AnimateBlobs()
{
    const double t = static_cast<double>(ElapsedTime);
    // c is held as a float and used from there, like every stored value.
    const float c = static_cast<float>(0.15 * std::cos(t / 600.0));
    const double C = static_cast<double>(c);

    Blobs[0].X = static_cast<float>(-0.3 * std::cos(t / 700.0) - C);
    Blobs[0].Y = static_cast<float>(0.3 * std::sin(t / 600.0) - C);
    Blobs[1].X = static_cast<float>(0.4 * std::sin(t / 400.0) + C);
    Blobs[1].Y = static_cast<float>(0.4 * std::cos(t / 400.0) - C);
    Blobs[2].X = static_cast<float>(-0.4 * std::cos(t / 400.0) - 0.2 * std::sin(t / 600.0));
    Blobs[2].Y = static_cast<float>(0.4 * std::sin(t / 500.0) - 0.2 * std::sin(t / 400.0));
}

namespace {

// A ring plane's row: the 51 points of a row rounded up to whole vectors,
// so the kernels need no scalar tails.
constexpr int32_t RingRow = 56;

// The field of the three latest planes: plane i lives in Ring[i % 3],
// Ring[..][j][k] holding the value of Grid[i][j][k]. Compact, so that the
// normals read their six neighbours from a few hot kilobytes instead of
// the 28-byte points of Grid.
alignas(32) float Ring[3][MaxGridSize + 1][RingRow];

// Squared-distance terms of each blob along each axis. BuildLattice makes x
// depend on i alone, y on j alone and z on k alone, so each term is formed
// once per axis index instead of once per point; the sum keeps the order
// ((x + y) + z), so every bit is as if each point were done on its own.
double RadiusSquared[3];
double TermX[3][MaxGridSize + 1];
double TermY[3][MaxGridSize + 1];
// The z terms of the distinct planes only, and for each k the distinct plane
// whose value it shares: points whose z terms are equal for every blob get
// equal values. AnimateBlobs keeps the blobs in the plane z = 0, so k and
// GridSize - k pair up and only about half of each row is computed. Padded
// to whole AVX vectors: with the pairs, by the terms of the planes that
// come next (so the padding lanes compute real points too), otherwise by a
// copy of the last plane.
alignas(32) double TermZ[3][RingRow];
int32_t PlaneOfK[MaxGridSize + 1];
int32_t Planes;
int32_t PaddedPlanes;
// How a row's points take their distinct planes' values.
enum RowForm {
    EachKItsOwn,   // every k its own plane: the row is computed whole
    KAndMirror,    // plane p is k = p and k = GridSize - p
    Scattered,     // anything else (blobs off the plane z = 0 may do it)
};
RowForm Form;

#if !GLIMMERAX_ISO_SSE2
// The sum of the three blobs' terms at one point, rounded to float after
// each blob's term, as it would be stored between blobs. A point at a
// centre divides by zero: +inf, which the frame survives.
inline float PointValue(const double XY[3], int32_t p)
{
    float Value = 0.0f;
    Value = static_cast<float>(static_cast<double>(Value) + RadiusSquared[0] / (XY[0] + TermZ[0][p]));
    Value = static_cast<float>(static_cast<double>(Value) + RadiusSquared[1] / (XY[1] + TermZ[1][p]));
    Value = static_cast<float>(static_cast<double>(Value) + RadiusSquared[2] / (XY[2] + TermZ[2][p]));
    return Value;
}

// One row (i, j) of the field, XY holding each blob's x + y term: the
// values of its distinct planes into Row at k = p and, with the pairs, at
// k = N - p too; returns the row's below-level mask. The divisions are most
// of a frame's work, so on x86 the row runs on vectors, four points a time
// (AVX: four divisions an instruction, SSE2: two); IEEE division and the
// roundings are exact, so every path gives the same bits.
uint64_t SumRowPlain(const double* XY, float* Row)
{
    const int32_t N = GridSize;
    const bool Mirror = Form == KAndMirror;
    uint64_t Mask = 0;
    for (int32_t p = 0; p < PaddedPlanes; p++) {
        const float Value = PointValue(XY, p);
        const uint64_t Below = Value < IsoLevel;
        Row[p] = Value;
        Mask |= Below << p;
        if (Mirror) {
            Row[N - p] = Value;
            Mask |= Below << (N - p);
        }
    }
    return Mask & ((uint64_t{2} << N) - 1);
}
#endif

#if GLIMMERAX_ISO_SSE2
// Four points' values in V, for k = p to p + 3: stored there and, with the
// pairs, reversed at k = N - p - 3 to N - p. Returns their below-level bits
// (bit n for k = p + n) and puts the reversed ones' in Back (bit n for
// k = N - p - 3 + n).
inline __attribute__((always_inline)) uint32_t StoreGroup(__m128 V, float* Row, int32_t p, int32_t N, bool Mirror,
                                                          uint32_t& Back)
{
    const __m128 Level = _mm_set1_ps(IsoLevel);
    _mm_store_ps(Row + p, V);
    Back = 0;
    if (Mirror) {
        const __m128 Reversed = _mm_shuffle_ps(V, V, _MM_SHUFFLE(0, 1, 2, 3));
        _mm_storeu_ps(Row + N - p - 3, Reversed);
        Back = static_cast<uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(Reversed, Level)));
    }
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(V, Level)));
}

// A row's mask from its groups of four, gathered a word (BitWord) at a time:
// on 32-bit builds a 64-bit shift by a variable costs several instructions,
// and there would be two for each group. The groups from k = 0 up go into
// a word at p - Base, one word of groups after the other; the mirrored
// ones, which run from k = N down, are pushed into Behind four bits at a
// time (with the pairs there are at most seven groups, 28 bits) and put in
// place once, by RowMask.
using MaskWord = BitWord;
constexpr int32_t MaskWordBits = static_cast<int32_t>(sizeof(MaskWord)) * 8;

inline int32_t WordEnd(int32_t Base) { return PaddedPlanes < Base + MaskWordBits ? PaddedPlanes : Base + MaskWordBits; }

inline uint64_t RowMask(uint64_t Ahead, uint32_t Behind, int32_t N, bool Mirror)
{
    if (Mirror) {
        // The first group's mirror, now highest in Behind, ends at k = N.
        Ahead |= static_cast<uint64_t>(Behind) << (N + 1 - PaddedPlanes);
    }
    return Ahead & ((uint64_t{2} << N) - 1);
}

// Value := float(Value + R / (XY + Z)), two points.
inline __m128d AddTermSse2(__m128d Value, double R, double XY, const double* Z)
{
    const __m128d Sum = _mm_add_pd(Value, _mm_div_pd(_mm_set1_pd(R), _mm_add_pd(_mm_set1_pd(XY), _mm_load_pd(Z))));
    __m128 Rounded = _mm_cvtpd_ps(Sum);
    KEEP_AS_VECTOR(Rounded);
    return _mm_cvtps_pd(Rounded);
}

inline __attribute__((always_inline)) uint64_t SumRowSse2(const double* XY, float* Row)
{
    const int32_t N = GridSize;
    const bool Mirror = Form == KAndMirror;
    uint64_t Ahead = 0;
    uint32_t Behind = 0;
    for (int32_t Base = 0; Base < PaddedPlanes; Base += MaskWordBits) {
        MaskWord Word = 0;
        for (int32_t p = Base; p < WordEnd(Base); p += 4) {
            __m128d Low = _mm_setzero_pd();
            __m128d High = _mm_setzero_pd();
            for (int b = 0; b < 3; b++) {
                Low = AddTermSse2(Low, RadiusSquared[b], XY[b], TermZ[b] + p);
                High = AddTermSse2(High, RadiusSquared[b], XY[b], TermZ[b] + p + 2);
            }
            uint32_t Back;
            const __m128 V = _mm_movelh_ps(_mm_cvtpd_ps(Low), _mm_cvtpd_ps(High));
            Word |= static_cast<MaskWord>(StoreGroup(V, Row, p, N, Mirror, Back)) << (p - Base);
            Behind = Behind << 4 | Back;
        }
        Ahead |= static_cast<uint64_t>(Word) << Base;
    }
    return RowMask(Ahead, Behind, N, Mirror);
}
#endif

#if GLIMMERAX_ISO_X86
__attribute__((target("avx"), always_inline)) inline uint64_t SumRowAvx(const double* XY, float* Row)
{
    const int32_t N = GridSize;
    const bool Mirror = Form == KAndMirror;
    __m256d R[3], Across[3];
    for (int b = 0; b < 3; b++) {
        R[b] = _mm256_set1_pd(RadiusSquared[b]);
        Across[b] = _mm256_set1_pd(XY[b]);
    }
    uint64_t Ahead = 0;
    uint32_t Behind = 0;
    for (int32_t Base = 0; Base < PaddedPlanes; Base += MaskWordBits) {
        MaskWord Word = 0;
        for (int32_t p = Base; p < WordEnd(Base); p += 4) {
            __m256d Value = _mm256_setzero_pd();
            for (int b = 0; b < 3; b++) {
                const __m256d Term = _mm256_div_pd(R[b], _mm256_add_pd(Across[b], _mm256_load_pd(TermZ[b] + p)));
                Value = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_add_pd(Value, Term)));
            }
            uint32_t Back;
            Word |= static_cast<MaskWord>(StoreGroup(_mm256_cvtpd_ps(Value), Row, p, N, Mirror, Back)) << (p - Base);
            Behind = Behind << 4 | Back;
        }
        Ahead |= static_cast<uint64_t>(Word) << Base;
    }
    return RowMask(Ahead, Behind, N, Mirror);
}

#endif

#if GLIMMERAX_ISO_AVX512
// The same, eight points a division: the groups of four go as above, two
// from each vector, and a last lone group of four on AVX.
__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"), always_inline)) inline uint64_t SumRowAvx512(
    const double* XY, float* Row)
{
    const int32_t N = GridSize;
    const bool Mirror = Form == KAndMirror;
    // Every lane: the plain conversions' forms leave GCC warning of their
    // undefined inputs.
    const __mmask8 All = 0xFF;
    __m512d R[3], Across[3];
    for (int b = 0; b < 3; b++) {
        R[b] = _mm512_set1_pd(RadiusSquared[b]);
        Across[b] = _mm512_set1_pd(XY[b]);
    }
    uint64_t Ahead = 0;
    uint32_t Behind = 0;
    for (int32_t Base = 0; Base < PaddedPlanes; Base += MaskWordBits) {
        MaskWord Word = 0;
        int32_t p = Base;
        for (; p + 8 <= WordEnd(Base); p += 8) {
            __m512d Value = _mm512_setzero_pd();
            for (int b = 0; b < 3; b++) {
                const __m512d Term = _mm512_div_pd(R[b], _mm512_add_pd(Across[b], _mm512_loadu_pd(TermZ[b] + p)));
                Value = _mm512_maskz_cvtps_pd(All, _mm512_maskz_cvtpd_ps(All, _mm512_add_pd(Value, Term)));
            }
            const __m256 Values = _mm512_maskz_cvtpd_ps(All, Value);
            uint32_t Back;
            Word |= static_cast<MaskWord>(StoreGroup(_mm256_castps256_ps128(Values), Row, p, N, Mirror, Back))
                    << (p - Base);
            Behind = Behind << 4 | Back;
            Word |= static_cast<MaskWord>(StoreGroup(_mm256_extractf128_ps(Values, 1), Row, p + 4, N, Mirror, Back))
                    << (p + 4 - Base);
            Behind = Behind << 4 | Back;
        }
        if (p < WordEnd(Base)) {
            __m256d Value = _mm256_setzero_pd();
            for (int b = 0; b < 3; b++) {
                const __m256d Term = _mm256_div_pd(_mm256_set1_pd(RadiusSquared[b]),
                                                   _mm256_add_pd(_mm256_set1_pd(XY[b]), _mm256_load_pd(TermZ[b] + p)));
                Value = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_add_pd(Value, Term)));
            }
            uint32_t Back;
            Word |= static_cast<MaskWord>(StoreGroup(_mm256_cvtpd_ps(Value), Row, p, N, Mirror, Back)) << (p - Base);
            Behind = Behind << 4 | Back;
        }
        Ahead |= static_cast<uint64_t>(Word) << Base;
    }
    return RowMask(Ahead, Behind, N, Mirror);
}
#endif

// Each blob's x + y term of row (i, j).
inline void RowTerms(int32_t i, int32_t j, double XY[3])
{
    for (int b = 0; b < 3; b++) {
        XY[b] = TermX[b][i] + TermY[b][j];
    }
}

// A whole plane of rows, each row's mask into Masks[j]: one call a plane,
// so the row loop keeps its constants in registers.
using PlaneSum = void (*)(int32_t, float (*)[RingRow], uint64_t*);
using RowSum = uint64_t (*)(const double*, float*);

#if GLIMMERAX_ISO_X86
__attribute__((target("avx"))) void SumPlaneAvx(int32_t i, float (*Plane)[RingRow], uint64_t* Masks)
{
    for (int32_t j = 0; j <= GridSize; j++) {
        double XY[3];
        RowTerms(i, j, XY);
        Masks[j] = SumRowAvx(XY, Plane[j]);
    }
}
#endif

#if GLIMMERAX_ISO_AVX512
__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))) void SumPlaneAvx512(int32_t i, float (*Plane)[RingRow],
                                                                                  uint64_t* Masks)
{
    for (int32_t j = 0; j <= GridSize; j++) {
        double XY[3];
        RowTerms(i, j, XY);
        Masks[j] = SumRowAvx512(XY, Plane[j]);
    }
}
#endif

#if GLIMMERAX_ISO_SSE2
void SumPlaneSse2(int32_t i, float (*Plane)[RingRow], uint64_t* Masks)
{
    for (int32_t j = 0; j <= GridSize; j++) {
        double XY[3];
        RowTerms(i, j, XY);
        Masks[j] = SumRowSse2(XY, Plane[j]);
    }
}
#else
void SumPlanePlain(int32_t i, float (*Plane)[RingRow], uint64_t* Masks)
{
    for (int32_t j = 0; j <= GridSize; j++) {
        double XY[3];
        RowTerms(i, j, XY);
        Masks[j] = SumRowPlain(XY, Plane[j]);
    }
}
#endif

// The path of the engine's kernel set, for whole planes and for single rows.
PlaneSum PlaneSumHere()
{
#if GLIMMERAX_ISO_AVX512
    if (EngineKernels == KernelsAvx512) return SumPlaneAvx512;
#endif
#if GLIMMERAX_ISO_X86
    if (EngineKernels >= KernelsAvx) return SumPlaneAvx;
#endif
#if GLIMMERAX_ISO_SSE2
    return SumPlaneSse2;
#else
    return SumPlanePlain;
#endif
}

RowSum RowSumHere()
{
#if GLIMMERAX_ISO_SSE2
    return SumRowSse2;
#else
    return SumRowPlain;
#endif
}

// Bit k set for each k in 0..N whose value in Row is below IsoLevel.
uint64_t RowBelowLevel(const float* Row, int32_t N)
{
    uint64_t Mask = 0;
    for (int32_t k = 0; k <= N; k++) {
        Mask |= static_cast<uint64_t>(Row[k] < IsoLevel) << k;
    }
    return Mask;
}

// Value and Normal are neighbours in GridPoint, so one 16-byte store
// writes both.
static_assert(offsetof(GridPoint, Value) == offsetof(GridPoint, Normal) + 3 * sizeof(float),
              "Normal and Value must be adjacent");

void StoreValues(GridPoint* Points, const float* Row, int32_t N)
{
    for (int32_t k = 0; k <= N; k++) {
        Points[k].Value = Row[k];
    }
}

// Row j of a plane with its interior normals: Row the plane's row j, Left
// and Right its rows j - 1 and j + 1, Down and Up row j of planes i - 1 and
// i + 1. Lower-index neighbour first on every axis; z falls with k, so the
// z component points up the field where x and y point down it. The
// difference of two floats formed in double and rounded to float is the
// float difference itself (double carries more than twice float's digits,
// so the second rounding never moves the first), so it is taken in float.
// The rows are stored a plane a call (NormalRowsStore), so that the row
// loop keeps its pointers in registers rather than passing seven
// arguments a row, on the stack on 32-bit builds.

// Points k to N - 1 with their normals, and the value of point N.
inline __attribute__((always_inline)) void StoreNormalsFrom(int32_t k, GridPoint* Points, const float* Down,
                                                            const float* Up, const float* Left, const float* Row,
                                                            const float* Right, int32_t N)
{
#if GLIMMERAX_ISO_SSE2 && defined(__wasm__)
    // As below, but WebAssembly has no scaled addressing: indexing the
    // points and rows by k costs a multiply and adds for every access
    // there, so each pointer steps instead (a fifth off the stores in
    // Chromium at GridSize 50). The x86 builds keep the indexed loop.
    constexpr int32_t Next = sizeof(GridPoint) / sizeof(float);
    float* Point = &Points[k].Normal.x;
    const float *D = Down + k, *U = Up + k, *L = Left + k, *W = Row + k, *R = Right + k;
    for (; k + 4 <= N; k += 4, Point += 4 * Next, D += 4, U += 4, L += 4, W += 4, R += 4) {
        __m128 X = _mm_sub_ps(_mm_loadu_ps(D), _mm_loadu_ps(U));
        __m128 Y = _mm_sub_ps(_mm_loadu_ps(L), _mm_loadu_ps(R));
        __m128 Z = _mm_sub_ps(_mm_loadu_ps(W - 1), _mm_loadu_ps(W + 1));
        __m128 V = _mm_loadu_ps(W);
        _MM_TRANSPOSE4_PS(X, Y, Z, V);
        _mm_storeu_ps(Point, X);
        _mm_storeu_ps(Point + Next, Y);
        _mm_storeu_ps(Point + 2 * Next, Z);
        _mm_storeu_ps(Point + 3 * Next, V);
    }
#elif GLIMMERAX_ISO_SSE2
    // Four points a time: their normals and values, turned from four
    // vectors of one component into four points of four, each one store.
    for (; k + 4 <= N; k += 4) {
        __m128 X = _mm_sub_ps(_mm_loadu_ps(Down + k), _mm_loadu_ps(Up + k));
        __m128 Y = _mm_sub_ps(_mm_loadu_ps(Left + k), _mm_loadu_ps(Right + k));
        __m128 Z = _mm_sub_ps(_mm_loadu_ps(Row + k - 1), _mm_loadu_ps(Row + k + 1));
        __m128 V = _mm_loadu_ps(Row + k);
        _MM_TRANSPOSE4_PS(X, Y, Z, V);
        _mm_storeu_ps(&Points[k].Normal.x, X);
        _mm_storeu_ps(&Points[k + 1].Normal.x, Y);
        _mm_storeu_ps(&Points[k + 2].Normal.x, Z);
        _mm_storeu_ps(&Points[k + 3].Normal.x, V);
    }
#endif
    for (; k < N; k++) {
        GridPoint& P = Points[k];
        P.Normal.x = Down[k] - Up[k];
        P.Normal.y = Left[k] - Right[k];
        P.Normal.z = Row[k - 1] - Row[k + 1];
        P.Value = Row[k];
    }
    Points[N].Value = Row[N];
}

inline __attribute__((always_inline)) void StoreRowWithNormals(GridPoint* Points, const float* Down, const float* Up,
                                                               const float* Left, const float* Row, const float* Right,
                                                               int32_t N)
{
    Points[0].Value = Row[0];
    StoreNormalsFrom(1, Points, Down, Up, Left, Row, Right, N);
}

#if GLIMMERAX_ISO_X86
// The same, eight points a time: AVX shuffles stay within each half, so
// each half turns its four points as above, with half the instructions.
__attribute__((target("avx"), always_inline)) inline void StoreRowWithNormalsAvx(GridPoint* Points, const float* Down,
                                                                                const float* Up, const float* Left,
                                                                                const float* Row, const float* Right,
                                                                                int32_t N)
{
    int32_t k = 1;
    for (; k + 8 <= N; k += 8) {
        const __m256 X = _mm256_sub_ps(_mm256_loadu_ps(Down + k), _mm256_loadu_ps(Up + k));
        const __m256 Y = _mm256_sub_ps(_mm256_loadu_ps(Left + k), _mm256_loadu_ps(Right + k));
        const __m256 Z = _mm256_sub_ps(_mm256_loadu_ps(Row + k - 1), _mm256_loadu_ps(Row + k + 1));
        const __m256 V = _mm256_loadu_ps(Row + k);
        const __m256 XY01 = _mm256_unpacklo_ps(X, Y);
        const __m256 XY23 = _mm256_unpackhi_ps(X, Y);
        const __m256 ZV01 = _mm256_unpacklo_ps(Z, V);
        const __m256 ZV23 = _mm256_unpackhi_ps(Z, V);
        const __m256 P0 = _mm256_shuffle_ps(XY01, ZV01, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 P1 = _mm256_shuffle_ps(XY01, ZV01, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 P2 = _mm256_shuffle_ps(XY23, ZV23, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 P3 = _mm256_shuffle_ps(XY23, ZV23, _MM_SHUFFLE(3, 2, 3, 2));
        _mm_storeu_ps(&Points[k].Normal.x, _mm256_castps256_ps128(P0));
        _mm_storeu_ps(&Points[k + 1].Normal.x, _mm256_castps256_ps128(P1));
        _mm_storeu_ps(&Points[k + 2].Normal.x, _mm256_castps256_ps128(P2));
        _mm_storeu_ps(&Points[k + 3].Normal.x, _mm256_castps256_ps128(P3));
        _mm_storeu_ps(&Points[k + 4].Normal.x, _mm256_extractf128_ps(P0, 1));
        _mm_storeu_ps(&Points[k + 5].Normal.x, _mm256_extractf128_ps(P1, 1));
        _mm_storeu_ps(&Points[k + 6].Normal.x, _mm256_extractf128_ps(P2, 1));
        _mm_storeu_ps(&Points[k + 7].Normal.x, _mm256_extractf128_ps(P3, 1));
    }
    // The rest as above, in this function's own (VEX) encoding: legacy SSE
    // code after 256-bit work pays for the upper halves on some processors.
    StoreNormalsFrom(k, Points, Down, Up, Left, Row, Right, N);
    Points[0].Value = Row[0];
}
#endif

// Rows 1 to N - 1 of Grid plane Points with their normals, from the ring's
// planes Down (i - 1), Here (i) and Up (i + 1).
using NormalRowsStore = void (*)(GridPoint (*)[MaxGridSize + 1], const float (*)[RingRow], const float (*)[RingRow],
                                 const float (*)[RingRow], int32_t);

void StoreRowsWithNormals(GridPoint (*Points)[MaxGridSize + 1], const float (*Down)[RingRow],
                          const float (*Here)[RingRow], const float (*Up)[RingRow], int32_t N)
{
    for (int32_t j = 1; j < N; j++) {
        StoreRowWithNormals(Points[j], Down[j], Up[j], Here[j - 1], Here[j], Here[j + 1], N);
    }
}

#if GLIMMERAX_ISO_X86
__attribute__((target("avx"))) void StoreRowsWithNormalsAvx(GridPoint (*Points)[MaxGridSize + 1],
                                                            const float (*Down)[RingRow], const float (*Here)[RingRow],
                                                            const float (*Up)[RingRow], int32_t N)
{
    for (int32_t j = 1; j < N; j++) {
        StoreRowWithNormalsAvx(Points[j], Down[j], Up[j], Here[j - 1], Here[j], Here[j + 1], N);
    }
}
#endif

NormalRowsStore NormalRowsStoreHere()
{
#if GLIMMERAX_ISO_X86
    // AVX-512 too: the stores, 16 bytes a point 28 bytes apart, are what
    // bounds this step, not the few shuffles before them.
    if (EngineKernels >= KernelsAvx) return StoreRowsWithNormalsAvx;
#endif
    return StoreRowsWithNormals;
}

}  // namespace

void BeginField()
{
    const int32_t N = GridSize;
    for (int b = 0; b < 3; b++) {
        const Blob& B = Blobs[b];
        RadiusSquared[b] = static_cast<double>(B.Radius) * static_cast<double>(B.Radius);
        for (int32_t n = 0; n <= N; n++) {
            const double dx = static_cast<double>(Grid[n][0][0].Position.x) - static_cast<double>(B.X);
            const double dy = static_cast<double>(Grid[0][n][0].Position.y) - static_cast<double>(B.Y);
            TermX[b][n] = dx * dx;
            TermY[b][n] = dy * dy;
        }
    }

    Planes = 0;
    for (int32_t k = 0; k <= N; k++) {
        double Z[3];
        for (int b = 0; b < 3; b++) {
            const double dz = static_cast<double>(Grid[0][0][k].Position.z) - static_cast<double>(Blobs[b].Z);
            Z[b] = dz * dz;
        }
        const int32_t Opposite = N - k;
        if (Opposite < k && Z[0] == TermZ[0][PlaneOfK[Opposite]] && Z[1] == TermZ[1][PlaneOfK[Opposite]] &&
            Z[2] == TermZ[2][PlaneOfK[Opposite]]) {
            PlaneOfK[k] = PlaneOfK[Opposite];
        } else {
            for (int b = 0; b < 3; b++) {
                TermZ[b][Planes] = Z[b];
            }
            PlaneOfK[k] = Planes++;
        }
    }
    // The pairs' form: plane p is exactly k = p and k = N - p.
    bool Mirror = true;
    for (int32_t k = 0; k <= N; k++) {
        Mirror = Mirror && PlaneOfK[k] == (k <= N - k ? k : N - k);
    }
    PaddedPlanes = (Planes + 3) & ~3;
    // The pairs' stores reach from k = 0 and k = N towards the middle in
    // whole groups of four, which needs a lattice of at least five cells.
    if (Mirror && N >= 5) {
        Form = KAndMirror;
    } else if (Planes == N + 1) {
        Form = EachKItsOwn;
    } else {
        Form = Scattered;
    }
    for (int32_t p = Planes; p < PaddedPlanes; p++) {
        for (int b = 0; b < 3; b++) {
            TermZ[b][p] = Form == KAndMirror ? TermZ[b][N - p] : TermZ[b][Planes - 1];
        }
    }
}

void FieldPlane(int32_t i)
{
    const int32_t N = GridSize;
    float (*Plane)[RingRow] = Ring[i % 3];
    if (Form != Scattered) {
        PlaneSumHere()(i, Plane, BelowMask[i]);
        return;
    }
    // Rare: the distinct planes' values are spread over each row one by one.
    const RowSum SumRowHere = RowSumHere();
    for (int32_t j = 0; j <= N; j++) {
        double XY[3];
        RowTerms(i, j, XY);
        alignas(32) float Distinct[RingRow];
        SumRowHere(XY, Distinct);
        float* Row = Plane[j];
        for (int32_t k = 0; k <= N; k++) {
            Row[k] = Distinct[PlaneOfK[k]];
        }
        BelowMask[i][j] = RowBelowLevel(Row, N);
    }
}

void StorePlane(int32_t i, bool Normals)
{
    const int32_t N = GridSize;
    const float (*Here)[RingRow] = Ring[i % 3];
    if (!Normals) {
        for (int32_t j = 0; j <= N; j++) {
            StoreValues(Grid[i][j], Here[j], N);
        }
        return;
    }
    StoreValues(Grid[i][0], Here[0], N);
    NormalRowsStoreHere()(Grid[i], Ring[(i + 2) % 3], Here, Ring[(i + 1) % 3], N);
    StoreValues(Grid[i][N], Here[N], N);
}

void EvaluateField()
{
    BeginField();
    for (int32_t i = 0; i <= GridSize; i++) {
        FieldPlane(i);
        StorePlane(i, false);
    }
}

void ComputeNormals()
{
    // The values come from Grid into the ring, plane by plane, and go back
    // with the normals of the plane before: the same step as in the sweep,
    // which writes each value back unchanged.
    const int32_t N = GridSize;
    for (int32_t i = 0; i <= N; i++) {
        float (*Plane)[RingRow] = Ring[i % 3];
        for (int32_t j = 0; j <= N; j++) {
            const GridPoint* Points = Grid[i][j];
            for (int32_t k = 0; k <= N; k++) {
                Plane[j][k] = Points[k].Value;
            }
        }
        if (i >= 2) {
            StorePlane(i - 1, true);
        }
    }
}
