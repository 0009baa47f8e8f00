#include "iso/blob_field.h"

#include <cmath>

#include "common/shared_state.h"
#include "iso/lattice.h"
#include "iso/polygonizer.h"

Blob Blobs[3];

const Blob InitialBlobs[3] = {
    {0.3f, 0.0f, 0.0f, 0.0f},
    {0.22f, 0.0f, 0.0f, 0.0f},
    {0.25f, 0.0f, 0.0f, 0.0f},
};

void AnimateBlobs()
{
    const double t = (double)ElapsedTime;
    // c is held as a float and used from there, like every stored value.
    const float c = (float)(0.15 * std::cos(t / 600.0));

    Blobs[0].X = (float)(-0.3 * std::cos(t / 700.0) - (double)c);
    Blobs[0].Y = (float)(0.3 * std::sin(t / 600.0) - (double)c);
    Blobs[1].X = (float)(0.4 * std::sin(t / 400.0) + (double)c);
    Blobs[1].Y = (float)(0.4 * std::cos(t / 400.0) - (double)c);
    Blobs[2].X = (float)(-0.4 * std::cos(t / 400.0) - 0.2 * std::sin(t / 600.0));
    Blobs[2].Y = (float)(0.4 * std::sin(t / 500.0) - 0.2 * std::sin(t / 400.0));
}

// Squared-distance terms of each blob along each axis. BuildLattice makes x
// depend on i alone, y on j alone and z on k alone, so each term is formed
// once per axis index instead of once per point; the sum keeps the order
// ((x + y) + z), so every bit is as if each point were done on its own.
static double TermX[3][MaxGridSize + 1];
static double TermY[3][MaxGridSize + 1];
// The z terms of the distinct planes only, and for each k the distinct plane
// whose value it shares: points whose z terms are equal for every blob get
// equal values. AnimateBlobs keeps the blobs in the plane z = 0, so k and
// GridSize - k pair up and only about half of each row is computed.
static double TermZ[3][MaxGridSize + 1];
static int32_t PlaneOfK[MaxGridSize + 1];
// For each distinct plane, bit k set for every k that shares it.
static uint64_t KsOfPlane[MaxGridSize + 1];

void EvaluateField()
{
    const int32_t N = GridSize;
    double RadiusSquared[3];
    for (int b = 0; b < 3; b++) {
        const Blob& B = Blobs[b];
        RadiusSquared[b] = (double)B.Radius * (double)B.Radius;
        for (int32_t n = 0; n <= N; n++) {
            const double dx = (double)Grid[n][0][0].Position.x - (double)B.X;
            const double dy = (double)Grid[0][n][0].Position.y - (double)B.Y;
            TermX[b][n] = dx * dx;
            TermY[b][n] = dy * dy;
        }
    }

    int32_t Planes = 0;
    for (int32_t k = 0; k <= N; k++) {
        double Z[3];
        for (int b = 0; b < 3; b++) {
            const double dz = (double)Grid[0][0][k].Position.z - (double)Blobs[b].Z;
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
        KsOfPlane[PlaneOfK[k]] |= (uint64_t)1 << k;
    }

    for (int32_t i = 0; i <= N; i++) {
        for (int32_t j = 0; j <= N; j++) {
            // One row at a time; the value is rounded to float after each
            // blob's term, as it would be stored between blobs.
            const double XY0 = TermX[0][i] + TermY[0][j];
            const double XY1 = TermX[1][i] + TermY[1][j];
            const double XY2 = TermX[2][i] + TermY[2][j];
            const double* Z0 = TermZ[0];
            const double* Z1 = TermZ[1];
            const double* Z2 = TermZ[2];
            float Row[MaxGridSize + 1];
            // A point at a centre divides by zero: +inf, which the frame survives.
            for (int32_t p = 0; p < Planes; p++) {
                float Value = 0.0f;
                Value = (float)((double)Value + RadiusSquared[0] / (XY0 + Z0[p]));
                Value = (float)((double)Value + RadiusSquared[1] / (XY1 + Z1[p]));
                Value = (float)((double)Value + RadiusSquared[2] / (XY2 + Z2[p]));
                Row[p] = Value;
            }
            // The below-level mask goes with the values, while they are at
            // hand: each distinct plane below sets the bits of all its k.
            uint64_t Mask = 0;
            for (int32_t p = 0; p < Planes; p++) {
                Mask |= KsOfPlane[p] & (0 - (uint64_t)(Row[p] < IsoLevel));
            }
            BelowMask[i][j] = Mask;
            GridPoint* Points = Grid[i][j];
            for (int32_t k = 0; k <= N; k++) {
                Points[k].Value = Row[PlaneOfK[k]];
            }
        }
    }
}

void ComputeNormals()
{
    // Lower-index neighbour first on every axis; z falls with k, so the z
    // component points up the field where x and y point down it.
    for (int32_t i = 1; i < GridSize; i++) {
        for (int32_t j = 1; j < GridSize; j++) {
            for (int32_t k = 1; k < GridSize; k++) {
                Vector3& N = Grid[i][j][k].Normal;
                N.x = (float)((double)Grid[i - 1][j][k].Value - (double)Grid[i + 1][j][k].Value);
                N.y = (float)((double)Grid[i][j - 1][k].Value - (double)Grid[i][j + 1][k].Value);
                N.z = (float)((double)Grid[i][j][k - 1].Value - (double)Grid[i][j][k + 1].Value);
            }
        }
    }
}
