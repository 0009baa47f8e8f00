#pragma once

// The hash of whole frames, fixed here, so the Linux build, the Windows
// build run under Wine and the browser build must all produce these very
// bits. A change in the engine's arithmetic, or a sine or cosine that
// rounds differently on one platform, shows up as a mismatch on that build
// alone.

#include <cstdint>

struct GoldenFrame {
    int32_t GridSize;
    int32_t Time;
    bool EnvironmentMapping;
    bool SmoothShading;
    uint64_t Calls;
    uint64_t Hash;
};

inline constexpr GoldenFrame GoldenFrames[] = {
    {25, 0, true, true, 8482, 0x59af197a44a4b415ull},
    {25, 2700, false, true, 8924, 0xbb44f9fd3b4e6fb2ull},
    {50, 0, true, true, 34170, 0xed92c874fe942031ull},
    {50, 123456, false, false, 29904, 0x9fab41a15b5c80b7ull},
    {5, 29016, true, false, 296, 0xb118aa5a7fb4b145ull},
    {50, 2147483647, true, true, 33186, 0x7e26142530e092bbull},
};
