#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/shared_state.h"
#include "iso/blob_field.h"

#include "tests/reference/reference_engine.h"
#include "tests/support/gl_recorder.h"

// The hash of whole frames, fixed here, so the Linux build and the Windows
// build run under Wine must both produce these very bits. A change in the
// engine's arithmetic, or a sine or cosine that rounds differently on one
// platform, shows up as a mismatch on that build alone.

namespace {

struct Golden {
    int32_t GridSize;
    int32_t Time;
    bool EnvironmentMapping;
    bool SmoothShading;
    uint64_t Calls;
    uint64_t Hash;
};

const Golden Frames[] = {
    {25, 0, true, true, 8482, 0x59af197a44a4b415ull},
    {25, 2700, false, true, 8924, 0xbb44f9fd3b4e6fb2ull},
    {50, 0, true, true, 34170, 0xed92c874fe942031ull},
    {50, 123456, false, false, 29904, 0x9fab41a15b5c80b7ull},
    {5, 29016, true, false, 296, 0xb118aa5a7fb4b145ull},
    {50, 2147483647, true, true, 33186, 0x7e26142530e092bbull},
};

}  // namespace

TEST(EngineGolden, FramesHashToTheirRecordedValues)
{
    for (const Golden& G : Frames) {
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
