#pragma once

// Value noise and its fractal sum, from the integer hash: the same on every build.

#include <cstdint>

// Smooth value noise on an integer lattice, quintic fade, in [0, 1).
double ValueNoise(double x, double y, uint32_t Seed);
// Octaves of ValueNoise, each at twice the frequency and half the weight,
// normalized back to [0, 1).
double Fbm(double x, double y, int Octaves, uint32_t Seed);
