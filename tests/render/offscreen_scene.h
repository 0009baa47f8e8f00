#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An offscreen OSMesa context standing in for the program's window, and the
// read-back of what the program drew into it.

// A fresh RGBA context with a 16-bit depth buffer, as the window asks for,
// current on this thread with a Width x Height buffer (at most 1024 x 768).
bool OpenOffscreen(int Width, int Height);
// Rebinds the current context to a buffer of another size.
bool ResizeOffscreen(int Width, int Height);
void CloseOffscreen();

struct FrameImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgba;  // bottom row first
    std::vector<float> Depth;   // window depth 0..1, bottom row first

    const uint8_t* At(int X, int Y) const { return &Rgba[(static_cast<size_t>(Y) * Width + X) * 4]; }
    float DepthAt(int X, int Y) const { return Depth[static_cast<size_t>(Y) * Width + X]; }
};

// glFinish, then colour and depth of the whole buffer.
FrameImage ReadFrame();

// Window depth of the backdrop plane, 2.5 in front of the eye, under the
// program's projection (near 1, far 100).
double BackdropDepth();
// 1 where the depth buffer holds something nearer than the backdrop.
std::vector<uint8_t> SurfaceMask(const FrameImage& Frame);

// A 24-bit BMP as the program's reader sees it: rows bottom-up, RGB.
struct Picture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;  // tightly packed, bottom row first
};
bool LoadPicture(const std::string& Path, Picture& Out);
// GL_LINEAR sampling of level 0 with GL_REPEAT wrapping, in 0..255.
void SamplePicture(const Picture& P, double S, double T, double Rgb[3]);

std::string PicturePath(const char* Name);
