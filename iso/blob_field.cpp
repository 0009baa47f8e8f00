// The three blobs, their field over the lattice, and its normals.

#include "iso/blob_field.h"

#include <cmath>

#include "common/shared_state.h"
#include "iso/lattice.h"

Blob Blobs[3];
bool FieldOnSse2Only = false;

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

// Squared-distance terms of each blob along each axis. BuildLattice makes x
// depend on i alone, y on j alone and z on k alone, so each term is formed
// once per axis index instead of once per point; the sum keeps the order
// ((x + y) + z), so every bit is as if each point were done on its own.
double TermX[3][MaxGridSize + 1];
double TermY[3][MaxGridSize + 1];
// The z terms of the distinct planes only, and for each k the distinct plane
// whose value it shares: points whose z terms are equal for every blob get
// equal values. AnimateBlobs keeps the blobs in the plane z = 0, so k and
// GridSize - k pair up and only about half of each row is computed.
double TermZ[3][MaxGridSize + 1];
int32_t PlaneOfK[MaxGridSize + 1];
// For each distinct plane, bit k set for every k that shares it.
uint64_t KsOfPlane[MaxGridSize + 1];

// The values of one row (i, j) at its distinct planes, XY holding each
// blob's x + y term. The value is rounded to float after each blob's term,
// as it would be stored between blobs. A point at a centre divides by zero:
// +inf, which the frame survives. The divisions are most of a frame's work,
// so this loop is compiled twice: for SSE2, two divisions an instruction, and
// for AVX, four; IEEE division is exactly rounded either way, so both give
// the same bits.
inline __attribute__((always_inline)) void SumRow(const double RadiusSquared[3], const double XY[3], int32_t Planes,
                                                   float* Row)
{
    const double* Z0 = TermZ[0];
    const double* Z1 = TermZ[1];
    const double* Z2 = TermZ[2];
    for (int32_t p = 0; p < Planes; p++) {
        float Value = 0.0f;
        Value = static_cast<float>(static_cast<double>(Value) + RadiusSquared[0] / (XY[0] + Z0[p]));
        Value = static_cast<float>(static_cast<double>(Value) + RadiusSquared[1] / (XY[1] + Z1[p]));
        Value = static_cast<float>(static_cast<double>(Value) + RadiusSquared[2] / (XY[2] + Z2[p]));
        Row[p] = Value;
    }
}

using RowSum = void (*)(const double*, const double*, int32_t, float*);

void SumRowSse2(const double* RadiusSquared, const double* XY, int32_t Planes, float* Row)
{
    SumRow(RadiusSquared, XY, Planes, Row);
}

__attribute__((target("avx"))) void SumRowAvx(const double* RadiusSquared, const double* XY, int32_t Planes,
                                              float* Row)
{
    SumRow(RadiusSquared, XY, Planes, Row);
}

// Stores row (i, j) of values, given at its distinct planes, and its
// below-level mask: each distinct plane below sets the bits of all its k.
void StoreRow(int32_t i, int32_t j, int32_t N, int32_t Planes, const float* Row)
{
    uint64_t Mask = 0;
    for (int32_t p = 0; p < Planes; p++) {
        Mask |= KsOfPlane[p] & (0 - static_cast<uint64_t>(Row[p] < IsoLevel));
    }
    BelowMask[i][j] = Mask;
    GridPoint* Points = Grid[i][j];
    for (int32_t k = 0; k <= N; k++) {
        Points[k].Value = Row[PlaneOfK[k]];
    }
}

bool HasAvx()
{
#if defined(__i386__) || defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

// The processor does not change while the program runs: asked once.
const bool ProcessorHasAvx = HasAvx();

}  // namespace

void EvaluateField()
{
    const int32_t N = GridSize;
    double RadiusSquared[3];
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

    int32_t Planes = 0;
    for (int32_t k = 0; k <= N; k++) {
        double Z[3];
        for (int b = 0; b < 3; b++) {
            const double dz = static_cast<double>(Grid[0][0][k].Position.z) - static_cast<double>(Blobs[b].Z);
            Z[b] = dz * dz;
        }
        const int32_t Mirror = N - k;
        if (Mirror < k && Z[0] == TermZ[0][PlaneOfK[Mirror]] && Z[1] == TermZ[1][PlaneOfK[Mirror]] &&
            Z[2] == TermZ[2][PlaneOfK[Mirror]]) {
            PlaneOfK[k] = PlaneOfK[Mirror];
        } else {
            for (int b = 0; b < 3; b++) {
                TermZ[b][Planes] = Z[b];
            }
            KsOfPlane[Planes] = 0;
            PlaneOfK[k] = Planes++;
        }
        KsOfPlane[PlaneOfK[k]] |= uint64_t{1} << k;
    }

    // The wider path where the processor has it.
    const RowSum SumRowHere = !FieldOnSse2Only && ProcessorHasAvx ? SumRowAvx : SumRowSse2;
    for (int32_t i = 0; i <= N; i++) {
        for (int32_t j = 0; j <= N; j++) {
            const double XY[3] = {TermX[0][i] + TermY[0][j], TermX[1][i] + TermY[1][j], TermX[2][i] + TermY[2][j]};
            float Row[MaxGridSize + 1];
            SumRowHere(RadiusSquared, XY, Planes, Row);
            StoreRow(i, j, N, Planes, Row);
        }
    }
}

void ComputeNormals()
{
    // Lower-index neighbour first on every axis; z falls with k, so the z
    // component points up the field where x and y point down it. The
    // difference of two floats formed in double and rounded to float is the
    // float difference itself (double carries more than twice float's
    // digits, so the second rounding never moves the first), so it is taken
    // in float, without the conversions. Downwards in i, so that the
    // planes EvaluateField left in the cache are read first; the order
    // changes no bit. The neighbours lie at fixed offsets from the point in
    // Grid, so one pointer walks all five rows: a pointer per row and a
    // count do not fit in the registers of a 32-bit build, which then keeps
    // the count in memory.
    constexpr int32_t AlongJ = MaxGridSize + 1;
    constexpr int32_t AlongI = AlongJ * AlongJ;
    for (int32_t i = GridSize - 1; i >= 1; i--) {
        for (int32_t j = 1; j < GridSize; j++) {
            GridPoint* const End = &Grid[i][j][GridSize];
            for (GridPoint* P = &Grid[i][j][1]; P != End; P++) {
                Vector3& N = P->Normal;
                N.x = P[-AlongI].Value - P[AlongI].Value;
                N.y = P[-AlongJ].Value - P[AlongJ].Value;
                N.z = P[-1].Value - P[1].Value;
            }
        }
    }
}
