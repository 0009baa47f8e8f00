#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The offscreen context and its read-back live with the capture tool, which
// draws the very same frames; here are the render tests' own helpers.
#include "tools/offscreen.h"

// Window depth of the backdrop plane, 2.5 in front of the eye, under the
// program's projection (near 1, far 100).
double BackdropDepth();
// 1 where the depth buffer holds something nearer than the backdrop.
std::vector<uint8_t> SurfaceMask(const FrameImage& Frame);

// A 24-bit BMP as the program's reader sees it: rows bottom-up, RGB.
struct BmpPicture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;  // tightly packed, bottom row first
};
bool LoadPicture(const std::string& Path, BmpPicture& Out);
// GL_LINEAR sampling of level 0 with GL_REPEAT wrapping, in 0..255.
void SamplePicture(const BmpPicture& P, double S, double T, double Rgb[3]);

std::string PicturePath(const char* Name);
