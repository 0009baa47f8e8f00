// The golden frames through the engine built for wasm, where only the portable kernels exist.

#include <cstdio>

#include "tests/reference/reference_engine.h"
#include "tests/support/gl_recorder.h"

// The frames and hashes of engine_golden_test.cpp, through the sweep, the
// steps and every cube; exit code 0 when all of them land on their hash.
int main()
{
    struct G { int N, T; bool E, S; unsigned long long Calls, Hash; };
    const G Frames[] = {
        {25, 0, true, true, 8482, 0x59af197a44a4b415ull},
        {25, 2700, false, true, 8924, 0xbb44f9fd3b4e6fb2ull},
        {50, 0, true, true, 34170, 0xed92c874fe942031ull},
        {50, 123456, false, false, 29904, 0x9fab41a15b5c80b7ull},
        {5, 29016, true, false, 296, 0xb118aa5a7fb4b145ull},
        {50, 2147483647, true, true, 33186, 0x7e26142530e092bbull},
    };
    int Bad = 0;
    for (const G& F : Frames) {
        const ReferenceSettings S{F.N, F.T, F.E, F.S};
        for (int Way = 0; Way < 3; Way++) {
            ResetProgramEngine();
            GlRecorder::Reset(GlRecorderMode::Hash);
            if (Way == 0) RunProgramSweepFrame(S); else if (Way == 1) RunProgramFrame(S); else RunProgramFrameEveryCube(S);
            const bool Ok = GlRecorder::Hash() == F.Hash && GlRecorder::CallCount() == F.Calls;
            Bad += !Ok;
            std::printf("size %d time %d way %d: %s\n", F.N, F.T, Way, Ok ? "same" : "DIFFERENT");
        }
    }
    return Bad != 0;
}
