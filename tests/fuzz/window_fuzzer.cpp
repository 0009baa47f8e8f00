// WindowProc and HandleKeys on arbitrary message sequences, against the fake
// Win32 and the GL recorder, with the frame loop's part in between: count
// the frame, then Escape ends the run or HandleKeys applies the option keys.
// Besides the sanitizers' own checks, Keys must hold exactly what the
// messages put there (nothing written outside it or beside the right entry),
// GridSize must stay within its bounds and the title must tell the truth.
//
// The lattice itself is the unit tests' business and costs a millisecond a
// build here: this target stands in its own BuildLattice, which counts the
// builds (one per keypad key that acted) and checks the size it is asked for.
//
// Input: records of 12 bytes.
//   0     flags: bit 0 a frame follows the message, bit 1 wParam's high half
//         all ones (on 64-bit), bit 2 lParam's high half all ones
//   1     message: below 0xC0 one of the messages WindowProc knows or meets
//         (index modulo their count), else bytes 2..3 give it
//   2..3  the message's number, little-endian, when byte 1 says so
//   4..7  wParam, low 32 bits
//   8..11 lParam, low 32 bits

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/shared_state.h"
#include "iso/lattice.h"
#include "render/render_state.h"
#include "shell/render_window.h"
#include "tests/support/fake_win32.h"
#include "tests/support/fake_win32_window.h"
#include "tests/support/gl_recorder.h"

namespace {

const UINT KnownMessages[] = {
    0x0001,  // WM_CREATE
    0x0005,  // WM_SIZE
    0x0010,  // WM_CLOSE
    0x0012,  // WM_QUIT
    0x0100,  // WM_KEYDOWN
    0x0100,  // WM_KEYDOWN, twice as likely
    0x0101,  // WM_KEYUP
    0x0104,  // WM_SYSKEYDOWN
    0x0105,  // WM_SYSKEYUP
    0x0102,  // WM_CHAR
    0x0113,  // WM_TIMER
    0x000F,  // WM_PAINT
};
const size_t KnownCount = sizeof(KnownMessages) / sizeof(KnownMessages[0]);
const size_t RecordBytes = 12;

const uint8_t OptionKeys[] = {0x45, 0x53, 0x57, 0x6D, 0x6B};  // E, S, W, keypad minus, keypad plus

int LatticeBuilds = 0;

uint32_t Le32(const uint8_t* Bytes)
{
    return static_cast<uint32_t>(Bytes[0]) | (static_cast<uint32_t>(Bytes[1]) << 8) |
           (static_cast<uint32_t>(Bytes[2]) << 16) | (static_cast<uint32_t>(Bytes[3]) << 24);
}

std::string Decimal(int32_t Value) { return std::to_string(Value); }

void Check(bool Holds)
{
    if (!Holds) __builtin_trap();
}

}  // namespace

alignas(64) GridPoint Grid[MaxGridSize + 1][MaxGridSize + 1][MaxGridSize + 1];
alignas(64) GridCube Cubes[MaxGridSize][MaxGridSize][MaxGridSize];
int32_t GridSize;
uint64_t BelowMask[MaxGridSize + 1][MaxGridSize + 1];

// Only frames use the masks, and no frame is drawn here.
void MarkBelowLevel() { Check(false); }

void BuildLattice()
{
    Check(GridSize >= MinGridSize && GridSize <= MaxGridSize);
    LatticeBuilds++;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FakeWin32::Reset();
    GlRecorder::Reset(GlRecorderMode::Off);
    // The state InitRenderer leaves, without the textures.
    memset(Keys, 0, sizeof(Keys));
    EnvironmentMapping = true;
    SmoothShading = true;
    Wireframe = false;
    GridSize = 25;
    FrameCount = 0;
    WindowHandle = FakeWin32::Window;
    LatticeBuilds = 0;

    bool Model[256] = {};
    for (size_t At = 0; At + RecordBytes <= Size; At += RecordBytes) {
        const uint8_t* R = Data + At;
        UINT Message = R[1] < 0xC0 ? KnownMessages[R[1] % KnownCount] : (R[2] | (R[3] << 8));
        uint64_t WideW = Le32(R + 4);
        uint64_t WideL = Le32(R + 8);
        if (sizeof(WPARAM) > 4 && (R[0] & 2)) WideW |= ~uint64_t(0) << 32;
        if (sizeof(LPARAM) > 4 && (R[0] & 4)) WideL |= ~uint64_t(0) << 32;
        WPARAM W = static_cast<WPARAM>(WideW);
        LPARAM L = static_cast<LPARAM>(WideL);

        int32_t CountBefore = FrameCount;
        LRESULT Result = WindowProc(FakeWin32::Window, Message, W, L);

        switch (Message) {
        case 0x0100:
        case 0x0101:
            if (W < 256) Model[W] = Message == 0x0100;
            Check(Result == 0);
            break;
        case 0x0113:
            Check(Result == 0);
            if (W == FrameRateTimer) {
                Check(FrameCount == 0);
                Check(FakeWin32::WindowTitle() == "Glimmerax by Tessevan   [" + Decimal(2 * CountBefore) +
                                                      " FPS]     GridSize=" + Decimal(GridSize));
            } else {
                Check(FrameCount == CountBefore);
            }
            break;
        case 0x0001:
        case 0x0005:
        case 0x0010:
            Check(Result == 0);
            break;
        default:
            break;
        }
        Check(memcmp(Keys, Model, sizeof(Keys)) == 0);

        if (R[0] & 1) {
            // One frame pass of the loop, without the drawing.
            FrameCount = FrameCount + 1;
            if (Keys[0x1B]) break;
            int Expected = LatticeBuilds + (Model[0x6D] ? 1 : 0) + (Model[0x6B] ? 1 : 0);
            HandleKeys();
            Check(LatticeBuilds == Expected);
            for (uint8_t Key : OptionKeys) Model[Key] = false;
            Check(memcmp(Keys, Model, sizeof(Keys)) == 0);
            Check(GridSize >= MinGridSize && GridSize <= MaxGridSize);
        }
    }
    return 0;
}
