#pragma once

#include <cstdint>

#include "common/vector3.h"

// The sampling lattice: fixed arrays sized for the finest resolution, so a
// change of GridSize never allocates.

struct GridPoint {
    Vector3 Position;  // lattice space, written by BuildLattice only
    Vector3 Normal;    // not normalised, written by ComputeNormals
    float Value;       // field value, written by EvaluateField
};

// Slots 0-3 go round the lower-y face (+x, -z, -x); slot s + 4 sits above s.
struct GridCube {
    GridPoint* Corners[8];
};

constexpr int32_t MinGridSize = 5;
constexpr int32_t MaxGridSize = 50;

// Grid[i][j][k]: i along x, j along y, k along z (z falls as k grows).
// Both start on a cache line, so that a cube's eight corner references
// (64 bytes on 64-bit builds) sit in one line.
alignas(64) extern GridPoint Grid[MaxGridSize + 1][MaxGridSize + 1][MaxGridSize + 1];
alignas(64) extern GridCube Cubes[MaxGridSize][MaxGridSize][MaxGridSize];

// Cells along each axis of the active lattice.
extern int32_t GridSize;

// Lays out positions and corner references for the current GridSize.
void BuildLattice();

// The surface threshold: a point is below the surface when its Value is
// strictly less.
constexpr float IsoLevel = 1.0f;

// Bit k of BelowMask[i][j] is set when the Value of Grid[i][j][k] is below
// IsoLevel. EvaluateField writes it along with the values, so the lattice
// walk need not read every value again; after setting values any other way,
// call MarkBelowLevel.
extern uint64_t BelowMask[MaxGridSize + 1][MaxGridSize + 1];
// Rewrites BelowMask for the active lattice from the values in Grid.
void MarkBelowLevel();
