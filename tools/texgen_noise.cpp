// Value noise and fractal noise for the generated pictures.

#include "tools/texgen_noise.h"

#include "tools/texgen_maths.h"

// Hashes lattice corners into repeatable noise: ValueNoise blends the four corners around a point,
// and Fbm sums it over octaves, moving the point and changing the seed each time.
double ValueNoise(double x, double y, uint32_t Seed)
{
    double fx = std::floor(x);
    double fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx);
    int32_t iy = static_cast<int32_t>(fy);
    double tx = x - fx;
    double ty = y - fy;
    tx = tx * tx * tx * (tx * (tx * 6.0 - 15.0) + 10.0);
    ty = ty * ty * ty * (ty * (ty * 6.0 - 15.0) + 10.0);
    auto Corner = [&](int32_t dx, int32_t dy) {
        return Unit(Hash3(static_cast<uint32_t>(ix + dx), static_cast<uint32_t>(iy + dy), Seed));
    };
    double a = Mix(Corner(0, 0), Corner(1, 0), tx);
    double b = Mix(Corner(0, 1), Corner(1, 1), tx);
    return Mix(a, b, ty);
}

double Fbm(double x, double y, int Octaves, uint32_t Seed)
{
    double Sum = 0.0;
    double Amplitude = 0.5;
    double Total = 0.0;
    for (int o = 0; o < Octaves; o++) {
        Sum = Sum + ValueNoise(x, y, Seed + static_cast<uint32_t>(o) * 1013u) * Amplitude;
        Total = Total + Amplitude;
        // Rotate a little each octave so the lattices do not line up.
        double nx = x * 1.6 - y * 1.2 + 17.0;
        // (1.6, 1.2) has length 2, so this turn also doubles the frequency; both lines need the
        // old x and y.
        double ny = x * 1.2 + y * 1.6 + 31.0;
        x = nx;
        y = ny;
        Amplitude = Amplitude * 0.5;
    }
    // Four octaves weigh 0.9375 together, and dividing by that restores the range. Octaves must be
    // at least 1.
    return Sum / Total;
}
