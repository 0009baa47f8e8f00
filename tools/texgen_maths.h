#pragma once

// The picture generator's arithmetic, the same bits on every build: only
// + - * / and sqrt (all exactly rounded) touch the colours, exp and log are
// our own, and noise and dither come from an integer hash.

#include <cmath>
#include <cstdint>

struct Vec {
    double x, y, z;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec Normalize(Vec a) { return a * (1.0 / std::sqrt(Dot(a, a))); }

// exp, log and pow of our own, not the C library's, whose last bit varies.
double Exp(double x);
double Log(double x);
double Pow(double x, double y);

inline double Clamp(double x, double Low, double High) { return x < Low ? Low : (x > High ? High : x); }
inline double Mix(double a, double b, double t) { return a + (b - a) * t; }
inline Vec Mix(Vec a, Vec b, double t) { return a + (b - a) * t; }
inline double SmoothStep(double Edge0, double Edge1, double x)
{
    double t = Clamp((x - Edge0) / (Edge1 - Edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// An integer hash, and one of three words.
uint32_t Hash(uint32_t x);
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c);

// Uniform in [0, 1), from 24 hash bits.
inline double Unit(uint32_t h) { return (h >> 8) * (1.0 / 16777216.0); }
