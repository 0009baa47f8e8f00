// The sampling lattice: positions, corner references and the below-level mask.

#include "iso/lattice.h"

// Lays out the sampling points and the cubes that refer to them, and packs each row's threshold
// tests into one word. GridSize has to be set, to at most MaxGridSize, before BuildLattice runs,
// and the field code then reads the positions it wrote. MarkBelowLevel works from values already
// in Grid.
alignas(64) GridPoint Grid[MaxGridSize + 1][MaxGridSize + 1][MaxGridSize + 1];
alignas(64) GridCube Cubes[MaxGridSize][MaxGridSize][MaxGridSize];
int32_t GridSize;
uint64_t BelowMask[MaxGridSize + 1][MaxGridSize + 1];

namespace {

// One lattice coordinate: 2n / GridSize - 1 in double, stored as float.
float LatticeCoordinate(int32_t N)
{
    // With GridSize 50, N = 0, 25 and 50 give -1, 0 and 1.
    return static_cast<float>(static_cast<double>(2 * N) / static_cast<double>(GridSize) - 1.0);
}

}  // namespace

void BuildLattice()
{
    for (int32_t i = 0; i <= GridSize; i++) {
        for (int32_t j = 0; j <= GridSize; j++) {
            for (int32_t k = 0; k <= GridSize; k++) {
                Vector3& P = Grid[i][j][k].Position;
                P.x = LatticeCoordinate(i);
                P.y = LatticeCoordinate(j);
                // z falls as k grows: 1 - 2k / GridSize.
                P.z = static_cast<float>(1.0 - static_cast<double>(2 * k) / static_cast<double>(GridSize));
            }
        }
    }

    // Cubes stop one short of the points on each axis, so index + 1 stays within the active
    // lattice.
    for (int32_t i = 0; i < GridSize; i++) {
        for (int32_t j = 0; j < GridSize; j++) {
            for (int32_t k = 0; k < GridSize; k++) {
                GridPoint** C = Cubes[i][j][k].Corners;
                C[0] = &Grid[i][j][k];
                C[1] = &Grid[i + 1][j][k];
                C[2] = &Grid[i + 1][j][k + 1];
                C[3] = &Grid[i][j][k + 1];
                C[4] = &Grid[i][j + 1][k];
                C[5] = &Grid[i + 1][j + 1][k];
                C[6] = &Grid[i + 1][j + 1][k + 1];
                C[7] = &Grid[i][j + 1][k + 1];
            }
        }
    }
}

void MarkBelowLevel()
{
    for (int32_t i = 0; i <= GridSize; i++) {
        for (int32_t j = 0; j <= GridSize; j++) {
            const GridPoint* Points = Grid[i][j];
            uint64_t Mask = 0;
            for (int32_t k = 0; k <= GridSize; k++) {
                // Widened before the shift because k can reach 50; a NaN value compares false and
                // leaves its bit clear.
                Mask |= static_cast<uint64_t>(Points[k].Value < IsoLevel) << k;
            }
            BelowMask[i][j] = Mask;
        }
    }
}
