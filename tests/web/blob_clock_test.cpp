// The blob paths at every millisecond of the first 200 seconds, hashed and
// fixed here, for the native build and the WebAssembly build alike. The
// two maths libraries differ in the last bit of about one sine or cosine
// in thirty over these times; the blobs are stored as floats, and this
// holds that those stored values still come out the same everywhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/shared_state.h"
#include "iso/blob_field.h"

TEST(BlobClock, EveryMillisecondOfTheFirst200SecondsHashesAlike)
{
    uint64_t Hash = 1469598103934665603ull;
    for (int32_t Time = 0; Time < 200000; Time++) {
        ElapsedTime = Time;
        AnimateBlobs();
        unsigned char Bytes[sizeof Blobs];
        std::memcpy(Bytes, Blobs, sizeof Bytes);
        for (unsigned char B : Bytes) Hash = (Hash ^ B) * 1099511628211ull;
    }
    EXPECT_EQ(Hash, 0x5669f6edeee64d5cull);
}
