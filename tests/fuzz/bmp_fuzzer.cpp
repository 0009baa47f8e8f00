// LoadBmp on arbitrary bytes, through the fake's in-memory files. Besides the
// sanitizers' own checks, every accepted picture must hold the bytes the
// texture upload reads, no header may buy more memory than the file could
// fill (a decoded picture may be larger than its file, by at most what a
// 1-bit pixel or an RLE run expands to), and nothing but the pixels handed
// out may stay on the heap.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/support/fake_win32.h"
#include "tests/support/fake_win32_files.h"
#include "texture/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FakeWin32::Reset();
    FakeWin32::AddFile("fuzz.bmp", std::vector<uint8_t>(Data, Data + Size));
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    try {
        LoadBmp("fuzz.bmp", Width, Height, Pixels);
    } catch (const FakeWin32::ProcessExit&) {
        // Only running out of memory ends the process, and the fake heap does not.
        __builtin_trap();
    }

    // An RLE byte may paint 256 pixels of 3 bytes, with up to 3 fill bytes
    // for each row; tiny RLE files still get 65536 pixels.
    const size_t ReadStep = size_t(4) << 20;
    for (size_t Allocated : FakeWin32::HeapAllocations()) {
        if (Allocated > ReadStep && Allocated > 6 * 256 * Size) __builtin_trap();
    }
    if (FakeWin32::OpenHandleCount() != 0) __builtin_trap();
    // Only the pixels handed out may still be held.
    if (FakeWin32::HeapBlocksInUse() != (Pixels != nullptr ? 1 : 0)) __builtin_trap();
    if (Pixels == nullptr) return 0;
    if (Width < 0 || Height < 0) __builtin_trap();
    // Read what gluBuild2DMipmaps would: rows of Width * 3 bytes padded to 4.
    size_t Row = (static_cast<size_t>(Width) * 3 + 3) / 4 * 4;
    volatile uint8_t Sum = 0;
    for (size_t I = 0; I < Row * static_cast<size_t>(Height); I++) Sum = Sum + Pixels[I];
    (void)Sum;
    return 0;
}
