// The screensaver's test hooks: a snapshot of one frame, and the frames' ticks.

#include "saver/saver_test_hooks.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gl.h"
#include "saver/saver_window.h"

namespace {

void WriteSnapshot(const char* Target)
{
    RECT Client = {0, 0, 0, 0};
    GetClientRect(SaverWindow, &Client);
    int Width = Client.right - Client.left, Height = Client.bottom - Client.top;
    // An empty client area leaves no file; the cap holds the buffer to 8192 * 8192 * 3 bytes,
    // about 201 MB.
    if (Width <= 0 || Height <= 0 || Width > 8192 || Height > 8192) return;
    unsigned char* Pixels = static_cast<unsigned char*>(malloc(static_cast<size_t>(Width) * Height * 3));
    if (Pixels == nullptr) return;
    // Rows without padding: at GL's default alignment of 4, a row 5 pixels wide would take 16
    // bytes, not 15, and run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, Pixels);
    char Partial[1100];
    snprintf(Partial, sizeof Partial, "%s.part", Target);
    FILE* Out = fopen(Partial, "wb");
    if (Out != nullptr) {
        fprintf(Out, "P6\n%d %d\n255\n", Width, Height);
        // GL's first row is the bottom one, a PPM's the top one, so rows go out last to first.
        for (int Row = Height - 1; Row >= 0; Row--) fwrite(Pixels + static_cast<size_t>(Row) * Width * 3, 3, Width, Out);
        fclose(Out);
        rename(Partial, Target);
    }
    free(Pixels);
}

}  // namespace

void RunSaverTestHooks(int Frame, uint32_t Began)
{
    // The statics are set once, at the first call, so the ticks' file stays open between frames.
    static const char* Snapshot = getenv("GLIMMERAX_SAVER_SNAPSHOT");
    static const int SnapshotFrame = [] {
        const char* Given = getenv("GLIMMERAX_SAVER_SNAPSHOT_FRAME");
        const int Number = Given != nullptr ? atoi(Given) : 0;
        // Unset, 0, 1001 or text without a number (atoi gives 0) all mean frame 10.
        return Number >= 1 && Number <= 1000 ? Number : 10;
    }();
    static const char* Frames = getenv("GLIMMERAX_SAVER_FRAMES");
    static FILE* FramesOut = Frames != nullptr ? fopen(Frames, "w") : nullptr;
    if (Snapshot != nullptr && Frame == SnapshotFrame) WriteSnapshot(Snapshot);
    if (FramesOut != nullptr) {
        fprintf(FramesOut, "%u\n", static_cast<unsigned>(Began));
        fflush(FramesOut);
    }
}
