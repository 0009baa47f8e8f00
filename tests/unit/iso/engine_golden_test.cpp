#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/shared_state.h"
#include "iso/blob_field.h"

#include "tests/reference/reference_engine.h"
#include "tests/support/gl_recorder.h"
#include "tests/unit/iso/engine_golden_frames.h"

TEST(EngineGolden, FramesHashToTheirRecordedValues)
{
    for (const GoldenFrame& G : GoldenFrames) {
        const ReferenceSettings S{G.GridSize, G.Time, G.EnvironmentMapping, G.SmoothShading};
        ResetProgramEngine();
        GlRecorder::Reset(GlRecorderMode::Hash);
        RunProgramFrame(S);
        const uint64_t Calls = GlRecorder::CallCount();
        const uint64_t Hash = GlRecorder::Hash();
        EXPECT_EQ(Calls, G.Calls) << "size " << G.GridSize << ", time " << G.Time;
        EXPECT_EQ(Hash, G.Hash) << "size " << G.GridSize << ", time " << G.Time;

        // The reference, from its own clean start, lands on the same bits.
        ResetReferenceEngine();
        GlRecorder::Reset(GlRecorderMode::Hash);
        RunReferenceFrame(S);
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
