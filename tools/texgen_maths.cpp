// The picture generator's deterministic exp, log, pow and hash.

#include "tools/texgen_maths.h"

namespace {

const double Ln2 = 0.69314718055994530942;

}  // namespace

// exp by reduction to [-ln2/2, ln2/2] and a fixed Taylor sum; ldexp is exact.
double Exp(double x)
{
    if (x < -700.0) return 0.0;
    if (x > 700.0) x = 700.0;
    double k = std::floor(x / Ln2 + 0.5);
    double r = x - k * Ln2;
    double Term = 1.0;
    double Sum = 1.0;
    for (int n = 1; n <= 18; n++) {
        Term = Term * r / n;
        Sum = Sum + Term;
    }
    return std::ldexp(Sum, static_cast<int>(k));
}

// log by frexp (exact) and the atanh series on [sqrt(1/2), sqrt(2)].
double Log(double x)
{
    if (x <= 0.0) return -745.0;
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440) {
        m = m * 2.0;
        e = e - 1;
    }
    double z = (m - 1.0) / (m + 1.0);
    double z2 = z * z;
    double Term = z;
    double Sum = 0.0;
    for (int n = 1; n <= 41; n += 2) {
        Sum = Sum + Term / n;
        Term = Term * z2;
    }
    return 2.0 * Sum + e * Ln2;
}

double Pow(double x, double y) { return x <= 0.0 ? 0.0 : Exp(y * Log(x)); }

uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c) { return Hash(a ^ Hash(b ^ Hash(c + 0x9E3779B9u))); }

