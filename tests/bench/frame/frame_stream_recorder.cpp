// Records the GL call stream of the benchmark frame at one GridSize into a
// file: the raw GlCall records, one after another.
//   frame_stream_recorder OUTPUT GRIDSIZE

#include <cstdio>
#include <cstdlib>

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/lattice.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "tests/bench/frame/frame_stream.h"
#include "tests/support/gl_recorder.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT GRIDSIZE\n", argv[0]);
        return 2;
    }
    const int Size = std::atoi(argv[2]);
    if (Size < MinGridSize || Size > MaxGridSize) {
        std::fprintf(stderr, "GridSize %d out of range\n", Size);
        return 2;
    }

    // InitRenderer's scene without its texture files.
    for (int B = 0; B < 3; B++) Blobs[B] = InitialBlobs[B];
    EnvironmentMapping = true;
    SmoothShading = true;
    ChromeTexture = RecordedChrome;
    BackgroundTexture = RecordedBackground;
    GridSize = Size;
    BuildLattice();
    ElapsedTime = BenchFrameTime;

    GlRecorder::Reset(GlRecorderMode::Log);
    DrawFrame();
    const std::vector<GlCall>& Calls = GlRecorder::Calls();

    FILE* File = std::fopen(argv[1], "wb");
    if (File == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool Ok = std::fwrite(Calls.data(), sizeof(GlCall), Calls.size(), File) == Calls.size();
    if (std::fclose(File) != 0 || !Ok) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%s: %zu calls\n", argv[1], Calls.size());
    return 0;
}
