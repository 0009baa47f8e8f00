// The golden frames through the engine built for wasm, where only the portable kernels exist.

#include <cstdio>

#include "tests/reference/reference_engine.h"
#include "tests/support/gl_recorder.h"
#include "tests/unit/iso/engine_golden_frames.h"

// Each golden frame through the sweep, the steps and every cube; exit code
// 0 when all of them land on their hash.
int main()
{
    int Bad = 0;
    for (const GoldenFrame& F : GoldenFrames) {
        const ReferenceSettings S{F.GridSize, F.Time, F.EnvironmentMapping, F.SmoothShading};
        for (int Way = 0; Way < 3; Way++) {
            ResetProgramEngine();
            GlRecorder::Reset(GlRecorderMode::Hash);
            if (Way == 0) RunProgramSweepFrame(S); else if (Way == 1) RunProgramFrame(S); else RunProgramFrameEveryCube(S);
            const bool Ok = GlRecorder::Hash() == F.Hash && GlRecorder::CallCount() == F.Calls;
            Bad += !Ok;
            std::printf("size %d time %d way %d: %s\n", F.GridSize, F.Time, Way, Ok ? "same" : "DIFFERENT");
        }
    }
    return Bad != 0;
}
