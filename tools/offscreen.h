#pragma once

// offscreen -- an OSMesa context standing in for the program's window, and
// the read-back of what the program drew into it. Shared by the render tests
// and the capture tool, so both see the very same pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

// A fresh RGBA context with a 16-bit depth buffer, as the window asks for,
// current on this thread with a Width x Height buffer.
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
