#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "iso/lattice.h"
#include "render/render_state.h"
#include "shell/render_window.h"
#include "shell/win_main.h"
#include "tests/support/fake_win32_files.h"
#include "tests/support/gl_recorder.h"
#include "tests/unit/shell/shell_fixture.h"

using Calls = std::vector<std::string>;

namespace {

// The frame loop's own traffic with the system.
const Calls LoopNames = {"PeekMessageA", "TranslateMessage", "DispatchMessageA", "GetTickCount", "SwapBuffers",
                         "wglMakeCurrent", "UnregisterClassA", "SetWindowTextA", "PostQuitMessage"};

int RunProgram() { return WinMain(FakeWin32::Instance, nullptr, nullptr, 10); }

}  // namespace

class FrameLoopTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The surface's many vertices are not what these tests look at.
        GlRecorder::Reset(GlRecorderMode::Hash);
    }

    std::vector<int32_t> Seen;  // ElapsedTime as each frame was drawn and presented
    void WatchClock()
    {
        FakeWin32::OnSwapBuffers([this](int Frame) {
            Seen.push_back(ElapsedTime);
            if (Frame == Limit) FakeWin32::QueueMessage(FakeWin32::Window, WM_CLOSE);
        });
    }
    int Limit = 1;
};

TEST_F(FrameLoopTest, ClockMovesHalfwayTowardsTheRawTimeTruncatingTowardZero)
{
    // Start 5000; raw 201, 120, 92, then a tick before the start (-3).
    FakeWin32::ScriptTicks({5000, 5201, 5120, 5092, 4997, 4997});
    Limit = 5;
    WatchClock();

    EXPECT_EQ(RunProgram(), 0);

    // 201/2 -> 100; (100+120)/2 -> 110; (110+92)/2 -> 101; (101-3)/2 -> 49;
    // (49-3)/2 -> 23.
    EXPECT_EQ(Seen, (std::vector<int32_t>{100, 110, 101, 49, 23}));
}

TEST_F(FrameLoopTest, ClockDifferenceAndSumWrapAt32Bits)
{
    // The tick count passes 2^32 between the start and the first frame.
    FakeWin32::ScriptTicks({0xFFFFFF00u, 0x00000064u});
    WatchClock();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(Seen, (std::vector<int32_t>{178}));  // raw 356

    // A sum past the largest 32-bit value wraps to a negative one before the
    // halving: 1073741823 + 2147483647 reads as -1073741826.
    SetUp();
    Seen.clear();
    FakeWin32::ScriptTicks({0, 0x7FFFFFFEu, 0x7FFFFFFFu});
    Limit = 2;
    WatchClock();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(Seen, (std::vector<int32_t>{1073741823, -536870913}));
}

TEST_F(FrameLoopTest, WaitingMessagesAreHandledOnePerPassBeforeAnyFrameAndQuitIsNotDispatched)
{
    FakeWin32::QueueMessage(FakeWin32::Window, WM_KEYDOWN, 0x41, 0);
    FakeWin32::QueueMessage(FakeWin32::Window, WM_TIMER, 2, 0);
    FakeWin32::QueueMessage(nullptr, 0x8001, 5, 6);  // a thread message: no window
    FakeWin32::ScriptTicks({1000, 1016});
    WatchClock();

    EXPECT_EQ(RunProgram(), 0);

    EXPECT_EQ(FakeWin32::CallsNamed(LoopNames),
              (Calls{"wglMakeCurrent(DC, RC)", "GetTickCount()",
                     "PeekMessageA(NULL, 0, 0, 1)", "TranslateMessage(Window, 0x100)",
                     "DispatchMessageA(Window, 0x100, 65, 0)",
                     "PeekMessageA(NULL, 0, 0, 1)", "TranslateMessage(Window, 0x113)",
                     "DispatchMessageA(Window, 0x113, 2, 0)",
                     "PeekMessageA(NULL, 0, 0, 1)", "TranslateMessage(NULL, 0x8001)",
                     "DispatchMessageA(NULL, 0x8001, 5, 6)",
                     "PeekMessageA(NULL, 0, 0, 1)", "GetTickCount()", "SwapBuffers(DC)",
                     // the close queued after the frame, then the quit it posts
                     "PeekMessageA(NULL, 0, 0, 1)", "TranslateMessage(Window, 0x10)",
                     "DispatchMessageA(Window, 0x10, 0, 0)", "PostQuitMessage(0)",
                     "PeekMessageA(NULL, 0, 0, 1)",
                     // teardown, windowed
                     "wglMakeCurrent(DC, NULL)", "UnregisterClassA(OpenGL, Instance)"}));
    EXPECT_TRUE(Keys[0x41]);
    EXPECT_EQ(FakeWin32::QueuedMessageCount(), 0u);
}

TEST_F(FrameLoopTest, EscapeEndsTheLoopAfterItsFrameWithoutHandleKeys)
{
    FakeWin32::ScriptTicks({0, 10, 20, 30});
    FakeWin32::OnSwapBuffers([](int Frame) {
        if (Frame == 1) {
            // E and Escape arrive together; E would be handled after the
            // next frame, were it not the last.
            FakeWin32::QueueMessage(FakeWin32::Window, WM_KEYDOWN, 'E', 0);
            FakeWin32::QueueMessage(FakeWin32::Window, WM_KEYDOWN, VK_ESCAPE, 0);
        }
    });

    EXPECT_EQ(RunProgram(), 0);

    EXPECT_EQ(FakeWin32::CallsNamed({"SwapBuffers", "DispatchMessageA", "wglMakeCurrent", "wglDeleteContext", "ReleaseDC",
                          "DestroyWindow", "UnregisterClassA"}),
              (Calls{"wglMakeCurrent(DC, RC)", "SwapBuffers(DC)", "DispatchMessageA(Window, 0x100, 69, 0)",
                     "DispatchMessageA(Window, 0x100, 27, 0)", "SwapBuffers(DC)", "wglMakeCurrent(DC, NULL)",
                     "wglDeleteContext(RC)", "ReleaseDC(Window, DC)", "DestroyWindow(Window)",
                     "UnregisterClassA(OpenGL, Instance)"}));
    EXPECT_TRUE(EnvironmentMapping);
    EXPECT_TRUE(Keys[0x45]);  // E
    EXPECT_TRUE(Keys[VK_ESCAPE]);  // never cleared
    EXPECT_TRUE(FakeWin32::Boxes().empty());
}

TEST_F(FrameLoopTest, OptionKeysAreAppliedAfterEachFrameThatIsNotTheLast)
{
    FakeWin32::OnSwapBuffers([](int Frame) {
        if (Frame == 1) FakeWin32::QueueMessage(FakeWin32::Window, WM_KEYDOWN, VK_ADD, 0);
        if (Frame == 3) FakeWin32::QueueMessage(FakeWin32::Window, WM_KEYDOWN, VK_ESCAPE, 0);
    });

    EXPECT_EQ(RunProgram(), 0);

    // The plus seen before frame 2 took effect after it, and was cleared.
    EXPECT_EQ(GridSize, 26);
    EXPECT_FALSE(Keys[VK_ADD]);
    EXPECT_EQ(FakeWin32::CallsNamed({"SwapBuffers"}).size(), 4u);
}

TEST_F(FrameLoopTest, TitleCountsTheFramesDrawnSinceTheLastTick)
{
    FakeWin32::OnSwapBuffers([](int Frame) {
        if (Frame == 3) FakeWin32::QueueMessage(FakeWin32::Window, WM_TIMER, 1, 0);
        if (Frame == 4) FakeWin32::QueueMessage(FakeWin32::Window, WM_TIMER, 1, 0);
        if (Frame == 5) FakeWin32::QueueMessage(FakeWin32::Window, WM_CLOSE, 0, 0);
    });

    EXPECT_EQ(RunProgram(), 0);

    EXPECT_EQ(FakeWin32::CallsNamed({"SetWindowTextA"}),
              (Calls{"SetWindowTextA(Window, Glimmerax by Tessevan   [6 FPS]     GridSize=25)",
                     "SetWindowTextA(Window, Glimmerax by Tessevan   [2 FPS]     GridSize=25)"}));
    EXPECT_EQ(FrameCount, 1);
}

TEST_F(FrameLoopTest, QuitWithAnyCodeEndsTheLoopAndTheProgramStillReturnsZero)
{
    FakeWin32::OnSwapBuffers([](int) { PostQuitMessage(3); });

    EXPECT_EQ(RunProgram(), 0);

    EXPECT_EQ(FakeWin32::CallsNamed({"SwapBuffers", "DispatchMessageA"}), (Calls{"SwapBuffers(DC)"}));
}

TEST_F(FrameLoopTest, FailedWindowSetUpReturnsTwoAtOnce)
{
    const char* Steps[] = {"RegisterClassA", "CreateWindowExA", "wglMakeCurrent"};
    for (const char* Step : Steps) {
        SCOPED_TRACE(Step);
        SetUp();
        FakeWin32::FailCall(Step);

        // Not 0: a window that never opened is no success.
        EXPECT_EQ(RunProgram(), 2);

        // One report, one teardown at most (the one CreateRenderWindow made),
        // and neither clock nor frame.
        EXPECT_EQ(FakeWin32::Boxes().size(), 1u);
        EXPECT_LE(FakeWin32::CallsNamed({"UnregisterClassA"}).size(), 1u);
        EXPECT_TRUE(FakeWin32::CallsNamed({"GetTickCount", "PeekMessageA", "SwapBuffers"}).empty());
    }
}

TEST_F(FrameLoopTest, MissingPictureEndsTheProcessWithCodeOneBeforeTheLoop)
{
    FakeWin32::RemoveFile("chrome.bmp");

    try {
        RunProgram();
        FAIL() << "the program went on without its texture";
    } catch (const FakeWin32::ProcessExit& Exit) {
        EXPECT_EQ(Exit.Code, 1u);
    }
    ASSERT_EQ(FakeWin32::Boxes().size(), 2u);
    EXPECT_EQ(FakeWin32::Boxes()[0].Caption, "BMP Unit");
    EXPECT_EQ(FakeWin32::Boxes()[1].Caption, "Loading Textures");
    EXPECT_EQ(FakeWin32::Boxes()[1].Text, "Unable to load chrome.bmp");
    // No teardown: the system takes the window back.
    EXPECT_TRUE(FakeWin32::CallsNamed({"GetTickCount", "DestroyWindow", "UnregisterClassA"}).empty());
}

TEST(FloatingPointStartUp, ControlWordIsSetBeforeTheProgramRuns)
{
    ASSERT_TRUE(FloatingPointUnitReady);
#if defined(__i386__) || defined(__x86_64__)
    uint16_t ControlWord = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(ControlWord));
    // Bit 6 is reserved and always reads as one.
    EXPECT_EQ(ControlWord & ~0x0040, 0x133F);
    uint32_t SseControl = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(SseControl));
    EXPECT_EQ(SseControl & 0x7F80u, 0x1F80u);  // masks and rounding
#endif
    // Masked: a division by zero gives an infinity instead of a trap.
    volatile double Zero = 0.0;
    EXPECT_EQ(1.0 / Zero, HUGE_VAL);
}
