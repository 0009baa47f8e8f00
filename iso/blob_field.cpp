#include "iso/blob_field.h"

#include <cmath>

#include "common/shared_state.h"
#include "iso/lattice.h"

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

void EvaluateField()
{
    for (int32_t i = 0; i <= GridSize; i++) {
        for (int32_t j = 0; j <= GridSize; j++) {
            for (int32_t k = 0; k <= GridSize; k++) {
                GridPoint& P = Grid[i][j][k];
                float Value = 0.0f;
                for (int b = 0; b < 3; b++) {
                    const Blob& B = Blobs[b];
                    const double dx = (double)P.Position.x - (double)B.X;
                    const double dy = (double)P.Position.y - (double)B.Y;
                    const double dz = (double)P.Position.z - (double)B.Z;
                    const double DistanceSquared = (dx * dx + dy * dy) + dz * dz;
                    // A point at a centre divides by zero: +inf, which the frame survives.
                    Value = (float)((double)Value + (double)B.Radius * (double)B.Radius / DistanceSquared);
                }
                P.Value = Value;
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
