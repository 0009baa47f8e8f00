#pragma once

#include <cstdint>

// Marching-cubes tables for the corner and edge numbering of iso/lattice.h.
extern const int32_t EdgeTable[256];
extern const int32_t TriTable[256][16];
