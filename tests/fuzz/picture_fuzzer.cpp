// DecodePicture on arbitrary bytes: PNG, JPEG and BMP, told apart by their
// first bytes as a user's file would be. Besides the sanitizers' own checks,
// a decoded picture must fit the largest texture side and hold every byte
// the texture upload reads, a failure must say why and leave the picture
// as it was, and nothing but the pixels handed out may stay on the heap.

#include <cstddef>
#include <cstdint>

#include "tests/support/fake_win32.h"
#include "texture/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size > LargestPictureFileBytes) return 0;
    FakeWin32::Reset();
    uint8_t Sentinel = 0;
    Picture P = {-1, -1, &Sentinel};
    const char* Problem = nullptr;
    try {
        Problem = DecodePicture(Data, static_cast<uint32_t>(Size), P);
    } catch (const FakeWin32::ProcessExit&) {
        // Only running out of memory ends the process, and the fake heap does not.
        __builtin_trap();
    }
    if (Problem != nullptr) {
        if (Problem[0] == '\0' || P.Pixels != &Sentinel || P.Width != -1 || P.Height != -1) __builtin_trap();
        if (FakeWin32::HeapBlocksInUse() != 0) __builtin_trap();
        return 0;
    }
    if (P.Pixels == nullptr || P.Pixels == &Sentinel || FakeWin32::HeapBlocksInUse() != 1) __builtin_trap();
    if (P.Width < 1 || P.Height < 1 || P.Width > LargestTextureSide || P.Height > LargestTextureSide) __builtin_trap();
    // Read what gluBuild2DMipmaps would: rows of Width * 3 bytes padded to 4.
    size_t Row = (static_cast<size_t>(P.Width) * 3 + 3) / 4 * 4;
    volatile uint8_t Sum = 0;
    for (size_t I = 0; I < Row * static_cast<size_t>(P.Height); I++) Sum = Sum + P.Pixels[I];
    (void)Sum;
    FreePicture(P);
    if (FakeWin32::HeapBlocksInUse() != 0) __builtin_trap();
    return 0;
}
