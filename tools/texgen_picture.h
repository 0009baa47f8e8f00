#pragma once

// The generated pictures in memory: linear light while they are made, 8-bit
// display values once quantized, and sampling one as GL_LINEAR does.

#include <cstdint>
#include <vector>

#include "tools/texgen_maths.h"

struct Image {
    int Width;
    int Height;
    std::vector<Vec> Linear;  // rows bottom-up, linear light
};

// Width x Height, black.
Image MakeImage(int Width, int Height);

// Linear light to 8-bit display values (gamma 2.2), RGB, rows bottom-up,
// with triangular dither of one step from Seed, so slow gradients show no bands.
std::vector<uint8_t> Quantize(const Image& Picture, uint32_t Seed);

// A display colour (gamma 2.2, 0 to 1 a channel) in linear light.
Vec Colour(double r, double g, double b);

// A quantized picture, as the program's texture holds it.
struct Texture {
    int Width;
    int Height;
    std::vector<uint8_t> Rgb;
};

// Bilinear, clamped, with texel centres at half-integers, like GL_LINEAR;
// channels 0 to 1.
Vec Sample(const Texture& Tex, double s, double t);
