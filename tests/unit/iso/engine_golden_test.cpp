#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/shared_state.h"
#include "iso/blob_field.h"

#include "tests/reference/reference_engine.h"
#include "tests/support/gl_recorder.h"
#include "tests/unit/iso/engine_golden_frames.h"
#include "tests/unit/iso/on_each_kernel_set.h"

// Each kernel set lands on the recorded bits, through the three steps and
// through the sweep a frame runs.
class EngineGolden : public OnEachKernelSet {};

TEST_P(EngineGolden, FramesHashToTheirRecordedValues)
{
    for (const GoldenFrame& G : GoldenFrames) {
        const ReferenceSettings S{G.GridSize, G.Time, G.EnvironmentMapping, G.SmoothShading};
        for (auto Frame : {RunProgramFrame, RunProgramSweepFrame}) {
            const char* Way = Frame == RunProgramFrame ? "steps" : "sweep";
            ResetProgramEngine();
            GlRecorder::Reset(GlRecorderMode::Hash);
            Frame(S);
            EXPECT_EQ(GlRecorder::CallCount(), G.Calls) << Way << ", size " << G.GridSize << ", time " << G.Time;
            EXPECT_EQ(GlRecorder::Hash(), G.Hash) << Way << ", size " << G.GridSize << ", time " << G.Time;
        }
    }
}

INSTANTIATE_ON_EACH_KERNEL_SET(EngineGolden);

// The reference, from its own clean start, lands on the same bits.
TEST(EngineGoldenReference, FramesHashToTheirRecordedValues)
{
    for (const GoldenFrame& G : GoldenFrames) {
        ResetReferenceEngine();
        GlRecorder::Reset(GlRecorderMode::Hash);
        RunReferenceFrame({G.GridSize, G.Time, G.EnvironmentMapping, G.SmoothShading});
        EXPECT_EQ(GlRecorder::Hash(), G.Hash) << "reference, size " << G.GridSize << ", time " << G.Time;
    }
}

// The blob paths are where the platforms' sine and cosine enter; a frame
// hash covers only a few times, so the centres are hashed over many more,
// spread across the whole 32-bit clock.
TEST(EngineGolden, BlobPathsHashToTheirRecordedValue)
{
    std::memcpy(Blobs, InitialBlobs, sizeof Blobs);
    uint64_t Hash = 1469598103934665603ull;
    for (int64_t n = -100000; n <= 100000; n++) {
        ElapsedTime = (int32_t)(n * 21473);  // reaches both ends of the clock
        AnimateBlobs();
        unsigned char Bytes[sizeof Blobs];
        std::memcpy(Bytes, Blobs, sizeof Bytes);
        for (unsigned char B : Bytes) Hash = (Hash ^ B) * 1099511628211ull;
    }
    EXPECT_EQ(Hash, 0x8bc90504dd080d82ull);
}
