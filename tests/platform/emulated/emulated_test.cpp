// The emulated Windows over a scripted host: what Windows decides (timers,
// the queue's order, WM_QUIT, the first WM_SIZE, DefWindowProcA's Alt+F4,
// key messages, pixel formats and the context) the same on every side.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/emulated/emulated_host.h"
#include "tests/platform/emulated/scripted_host.h"
#include "tests/platform/platform_test_helpers.h"

namespace {

std::vector<MSG> Received;
std::vector<UINT_PTR> TimerCalls;

LRESULT CALLBACK RecordingProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    Received.push_back(MessageOf(Window, Message, wParam, lParam));
    return DefWindowProcA(Window, Message, wParam, lParam);
}

void CALLBACK RecordingTimerProc(HWND, UINT, UINT_PTR Id, DWORD) { TimerCalls.push_back(Id); }

class Emulated : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host = ScriptedHost{};
        Received.clear();
        WNDCLASSA Class = {};
        Class.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
        Class.lpfnWndProc = RecordingProc;
        Class.lpszClassName = "OpenGL";
        ASSERT_NE(RegisterClassA(&Class), 0);
        Window = CreateWindowExA(WS_EX_APPWINDOW, "OpenGL", "Glimmerax by Tessevan", WS_OVERLAPPEDWINDOW, 0, 0, 800,
                                 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(Window, nullptr);
        Host.Log.clear();
    }

    void TearDown() override
    {
        if (EmulatedWindow() != nullptr) DestroyWindow(EmulatedWindow());
        EXPECT_TRUE(UnregisterClassA("OpenGL", nullptr));
        MSG Msg;
        int Count = 0;
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) ASSERT_LT(++Count, 1000) << "the queue never empties";
    }

    // Takes every message waiting, as one pass of a frame loop would before
    // drawing; returns them in order.
    std::vector<MSG> TakeAll()
    {
        std::vector<MSG> Taken;
        MSG Msg;
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            Taken.push_back(Msg);
            if (Taken.size() > 1000) break;
        }
        return Taken;
    }

    HWND Window = nullptr;
};

// A frame loop whose frames take the times of the pattern, over and over.
// Each tick must come at the first pass after a multiple of the period
// since SetTimer, one message however many were missed, so the 500 ms rate
// window is 500 ms on average whatever the frames do.
TEST_F(Emulated, TimerTicksKeepTheirPeriodUnderFrameJitter)
{
    struct Case {
        const char* Name;
        DWORD Start;
        std::vector<DWORD> Frames;  // milliseconds each pass takes, repeated
        DWORD StallAt, StallLength;  // one frame that takes long, or none
    };
    const Case Cases[] = {
        {"60 Hz", 1000, {16, 17, 17}, 0, 0},
        {"jittery frames", 1000, {5, 40, 12, 33, 21, 8, 38}, 0, 0},
        {"slow frames", 1000, {90, 110, 130}, 0, 0},
        {"clock wraps", 0xFFFFF000u, {16, 17, 17}, 0, 0},
        {"one long stall", 1000, {16, 17, 17}, 10000, 1700},
    };
    const DWORD Period = 500, Duration = 60000;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Host.Now = C.Start;
        ASSERT_EQ(SetTimer(Window, 1, Period, nullptr), UINT_PTR(1));
        DWORD Longest = 0;
        for (DWORD Frame : C.Frames) Longest = Frame > Longest ? Frame : Longest;

        std::vector<DWORD> Ticks;  // when each came, since SetTimer
        size_t Pass = 0;
        bool Stalled = false;
        DWORD LastFrame = 0;  // the frame that ended just before this pass
        while (Host.Now - C.Start < Duration) {
            int TicksThisPass = 0;
            for (const MSG& Msg : TakeAll()) {
                if (Msg.message != WM_TIMER) continue;
                DWORD At = Host.Now - C.Start;
                Ticks.push_back(At);
                TicksThisPass++;
                // Due at a multiple of the period that fell in the last frame.
                EXPECT_GE(At, Period);
                EXPECT_LT(At % Period, LastFrame) << "tick " << Ticks.size() << " at " << At;
            }
            ASSERT_LE(TicksThisPass, 1) << "a burst of ticks at " << Host.Now - C.Start;
            DWORD Frame = C.Frames[Pass++ % C.Frames.size()];
            if (C.StallLength != 0 && !Stalled && Host.Now - C.Start >= C.StallAt) {
                Frame = C.StallLength;
                Stalled = true;
            }
            Host.Now += Frame;
            LastFrame = Frame;
        }

        const DWORD Expected = Duration / Period;
        const DWORD Missed = C.StallLength / Period;
        ASSERT_GE(Ticks.size(), Expected - Missed - 1);
        ASSERT_LE(Ticks.size(), Expected);
        if (C.StallLength == 0) {
            double Average = double(Ticks.back() - Ticks.front()) / double(Ticks.size() - 1);
            EXPECT_NEAR(Average, Period, double(Longest) / double(Ticks.size() - 1));
        }
        EXPECT_TRUE(DestroyWindow(Window));
        Window = CreateWindowExA(0, "OpenGL", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(Window, nullptr);
    }
}

// Windows hands out WM_QUIT whatever the filter asks for, once there is
// nothing else for it; PM_NOREMOVE leaves it in place.
TEST_F(Emulated, QuitComesWhateverTheFilter)
{
    struct Case {
        const char* Name;
        bool ForTheWindow;
        UINT Min, Max;
    };
    const Case Cases[] = {
        {"no filter", false, 0, 0},
        {"the window's key messages", true, WM_KEYDOWN, WM_KEYUP},
        {"timers only", false, WM_TIMER, WM_TIMER},
        {"a range with nothing in it", true, 0x7000, 0x7FFF},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        HWND Filter = C.ForTheWindow ? Window : nullptr;
        PostQuitMessage(7);
        MSG Msg;
        ASSERT_TRUE(PeekMessageA(&Msg, Filter, C.Min, C.Max, PM_NOREMOVE));
        EXPECT_EQ(Msg.message, UINT(WM_QUIT));
        EXPECT_EQ(Msg.hwnd, nullptr);
        EXPECT_EQ(Msg.wParam, WPARAM(7));
        ASSERT_TRUE(PeekMessageA(&Msg, Filter, C.Min, C.Max, PM_REMOVE));
        EXPECT_EQ(Msg.message, UINT(WM_QUIT));
        EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    }
}

// The host's events in the order they came, including those that come
// while others wait; then the quit request; then a due timer, which waits
// for everything else but comes under a filter that passes it.
TEST_F(Emulated, PostedMessagesComeBeforeQuitAndQuitBeforeTimers)
{
    ASSERT_EQ(SetTimer(Window, 1, 10, nullptr), UINT_PTR(1));
    ASSERT_EQ(SetTimer(Window, 2, 3600000, nullptr), UINT_PTR(2));  // never due here
    Host.Now += 20;
    Host.PendingEvents.push_back([this] {
        EmulatedKeyMessage(Window, 'E', true, false, false);
        EmulatedPostMessage(Window, WM_SIZE, SizeRestored, SizeParam(640, 480));
    });
    PostQuitMessage(3);

    MSG Msg;
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(Msg.message, UINT(WM_KEYDOWN));
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.message, UINT(WM_KEYDOWN));
    Host.PendingEvents.push_back([this] { EmulatedKeyMessage(Window, 'E', false, false, false); });

    struct Expected {
        UINT Message;
        HWND Window;
        WPARAM wParam;
    };
    const Expected Order[] = {
        {WM_SIZE, Window, SizeRestored},
        {WM_KEYUP, Window, 'E'},
        {WM_QUIT, nullptr, 3},
        {WM_TIMER, Window, 1},
    };
    for (const Expected& E : Order) {
        ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(Msg.message, E.Message);
        EXPECT_EQ(Msg.hwnd, E.Window);
        EXPECT_EQ(Msg.wParam, E.wParam);
        EXPECT_EQ(Msg.time, Host.Now);
    }
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));

    // A filter that passes only timers skips the key waiting before it.
    Host.Now += 10;
    EmulatedKeyMessage(Window, 'S', true, false, false);
    ASSERT_TRUE(PeekMessageA(&Msg, Window, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(Msg.message, UINT(WM_TIMER));
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.message, UINT(WM_KEYDOWN));

    // Dispatching a timer reaches the window procedure.
    Host.Now += 10;
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    Received.clear();
    DispatchMessageA(&Msg);
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].message, UINT(WM_TIMER));
    EXPECT_EQ(Received[0].wParam, WPARAM(1));

    // A timer procedure is called instead of the window's.
    TimerCalls.clear();
    ASSERT_EQ(SetTimer(Window, 1, 10, RecordingTimerProc), UINT_PTR(1));
    Host.Now += 10;
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.message, UINT(WM_TIMER));
    Received.clear();
    DispatchMessageA(&Msg);
    EXPECT_TRUE(Received.empty());
    EXPECT_EQ(TimerCalls, std::vector<UINT_PTR>{1});
}

// The first ShowWindow sends (not posts) WM_SIZE with the host's client
// size; later ones, hidden or shown, send none.
TEST_F(Emulated, FirstShowSendsTheFirstSize)
{
    Host.ClientWidth = 784;
    Host.ClientHeight = 561;
    EXPECT_FALSE(ShowWindow(Window, SW_SHOW));
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].message, UINT(WM_SIZE));
    EXPECT_EQ(Received[0].wParam, WPARAM(SizeRestored));
    EXPECT_EQ(LOWORD(Received[0].lParam), 784);
    EXPECT_EQ(HIWORD(Received[0].lParam), 561);
    MSG Msg;
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));

    EXPECT_TRUE(ShowWindow(Window, SW_SHOW));
    EXPECT_TRUE(ShowWindow(Window, 0));  // SW_HIDE
    EXPECT_FALSE(ShowWindow(Window, SW_SHOW));
    EXPECT_EQ(Received.size(), 1u);
    EXPECT_EQ(HostCalls("ShowSurface"),
              (std::vector<std::string>{"ShowSurface 1", "ShowSurface 1", "ShowSurface 0", "ShowSurface 1"}));
    EXPECT_FALSE(ShowWindow(nullptr, SW_SHOW));
}

// DefWindowProcA turns Alt+F4, and only Alt+F4, into WM_CLOSE, and a close
// left to it destroys the window.
TEST_F(Emulated, DefaultAltF4ClosesTheWindow)
{
    struct Case {
        const char* Name;
        UINT Message;
        WPARAM Key;
        LPARAM lParam;
        bool Closes;
    };
    // The one that closes comes last: the window is gone after it.
    const Case Cases[] = {
        {"F4 as a system key without the Alt bit", WM_SYSKEYDOWN, VkF4, 1, false},
        {"F4 alone", WM_KEYDOWN, VkF4, 1, false},
        {"Alt+F5", WM_SYSKEYDOWN, 0x74, 1 | KeyAltDown, false},
        {"Alt+F4 released", WM_SYSKEYUP, VkF4, 1 | KeyAltDown | KeyWasDown | KeyReleased, false},
        {"Alt+F4", WM_SYSKEYDOWN, VkF4, 1 | KeyAltDown, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Received.clear();
        EXPECT_EQ(DefWindowProcA(Window, C.Message, C.Key, C.lParam), 0);
        std::vector<UINT> Messages;
        for (const MSG& Msg : Received) Messages.push_back(Msg.message);
        if (C.Closes) {
            EXPECT_EQ(Messages, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
            EXPECT_EQ(EmulatedWindow(), nullptr);
            EXPECT_EQ(HostCalls("DestroySurface").size(), 1u);
        } else {
            EXPECT_TRUE(Messages.empty());
            EXPECT_EQ(EmulatedWindow(), Window);
        }
    }

    // The host's Alt+F4, through the queue, closes it the same way.
    Window = CreateWindowExA(0, "OpenGL", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(Window, nullptr);
    Received.clear();
    EmulatedKeyMessage(Window, VkF4, true, true, false);
    MSG Msg;
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(TranslateMessage(&Msg));
    DispatchMessageA(&Msg);
    ASSERT_EQ(Received.size(), 3u);
    EXPECT_EQ(Received[1].message, UINT(WM_CLOSE));
    EXPECT_EQ(EmulatedWindow(), nullptr);
}

// Keys as Windows reports them, and TranslateMessage's answer for each
// kind of message.
TEST_F(Emulated, KeyMessagesCarryWindowsFlags)
{
    struct Case {
        const char* Name;
        WPARAM Key;
        bool Down, Alt, Repeat;
        UINT Message;
        LPARAM lParam;
    };
    const Case Cases[] = {
        {"E down", 'E', true, false, false, WM_KEYDOWN, 1},
        {"E repeated", 'E', true, false, true, WM_KEYDOWN, 1 | KeyWasDown},
        {"E up", 'E', false, false, false, WM_KEYUP, 1 | KeyWasDown | KeyReleased},
        {"Alt+E down", 'E', true, true, false, WM_SYSKEYDOWN, 1 | KeyAltDown},
        {"Alt down", VkMenu, true, false, false, WM_SYSKEYDOWN, 1},
        {"F10 down", VkF10, true, false, false, WM_SYSKEYDOWN, 1},
        {"F10 up", VkF10, false, false, false, WM_SYSKEYUP, 1 | KeyWasDown | KeyReleased},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(EmulatedKeyMessage(Window, C.Key, C.Down, C.Alt, C.Repeat));
        MSG Msg;
        ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(Msg.hwnd, Window);
        EXPECT_EQ(Msg.message, C.Message);
        EXPECT_EQ(Msg.wParam, C.Key);
        EXPECT_EQ(Msg.lParam, C.lParam);
    }

    struct Translated {
        UINT Message;
        BOOL Result;
    };
    const Translated Answers[] = {
        {WM_KEYDOWN, TRUE}, {WM_KEYUP, TRUE},  {WM_SYSKEYDOWN, TRUE}, {WM_SYSKEYUP, TRUE},
        {WM_TIMER, FALSE},  {WM_SIZE, FALSE},  {WM_CLOSE, FALSE},     {WM_MOUSEMOVE, FALSE},
    };
    for (const Translated& T : Answers) {
        MSG Msg = {};
        Msg.hwnd = Window;
        Msg.message = T.Message;
        EXPECT_EQ(TranslateMessage(&Msg) != FALSE, T.Result != FALSE) << "message 0x" << std::hex << T.Message;
    }
    EXPECT_FALSE(TranslateMessage(nullptr));
}

// A full queue refuses more rather than overwriting what waits.
TEST_F(Emulated, FullQueueKeepsWhatWaits)
{
    int Posted = 0;
    while (EmulatedPostMessage(Window, WM_KEYDOWN, 'A' + Posted % 26, 1)) ASSERT_LT(++Posted, 10000);
    EXPECT_TRUE(EmulatedQueueFull());
    EXPECT_GT(Posted, 0);
    MSG Msg;
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.wParam, WPARAM('A'));
    EXPECT_FALSE(EmulatedQueueFull());
}

// A window's end takes its queued messages and timers with it.
TEST_F(Emulated, DestroyedWindowLeavesNoMessagesOrTimers)
{
    ASSERT_EQ(SetTimer(Window, 1, 10, nullptr), UINT_PTR(1));
    EmulatedKeyMessage(Window, 'E', true, false, false);
    EXPECT_TRUE(DestroyWindow(Window));
    EXPECT_FALSE(DestroyWindow(Window));
    Host.Now += 100;
    MSG Msg;
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(SetTimer(Window, 1, 10, nullptr), UINT_PTR(0));
    EXPECT_EQ(HostCalls("DestroySurface").size(), 1u);
}

// Pixel formats are kept by the shared layer: the same descriptor, the
// same index; the host is handed what the descriptor asks for; a window's
// format is set once, and the one context needs it.
TEST_F(Emulated, PixelFormatAndContextFollowWindowsRules)
{
    HDC Dc = GetDC(Window);
    ASSERT_NE(Dc, nullptr);
    PIXELFORMATDESCRIPTOR Program = ProgramFormat(32);
    PIXELFORMATDESCRIPTOR Low = ProgramFormat(16);
    EXPECT_EQ(wglCreateContext(Dc), nullptr);  // no format yet
    int First = ChoosePixelFormat(Dc, &Program);
    int Second = ChoosePixelFormat(Dc, &Low);
    ASSERT_NE(First, 0);
    ASSERT_NE(Second, 0);
    EXPECT_NE(First, Second);
    EXPECT_EQ(ChoosePixelFormat(Dc, &Program), First);
    PIXELFORMATDESCRIPTOR NoOpenGl = Program;
    NoOpenGl.dwFlags &= ~DWORD(PFD_SUPPORT_OPENGL);
    EXPECT_EQ(ChoosePixelFormat(Dc, &NoOpenGl), 0);

    ASSERT_TRUE(SetPixelFormat(Dc, Second, &Low));
    EXPECT_EQ(Host.LastFormat.Red, 5);
    EXPECT_EQ(Host.LastFormat.Green, 6);
    EXPECT_EQ(Host.LastFormat.Blue, 5);
    EXPECT_EQ(Host.LastFormat.Depth, 16);
    EXPECT_TRUE(Host.LastFormat.DoubleBuffer);
    EXPECT_TRUE(SetPixelFormat(Dc, Second, &Low));     // the same again
    EXPECT_FALSE(SetPixelFormat(Dc, First, &Program));  // set once
    EXPECT_EQ(HostCalls("SetPixelFormat").size(), 1u);

    HGLRC Context = wglCreateContext(Dc);
    ASSERT_NE(Context, nullptr);
    EXPECT_EQ(wglCreateContext(Dc), nullptr);  // one at a time
    EXPECT_TRUE(wglMakeCurrent(Dc, Context));
    EXPECT_FALSE(wglMakeCurrent(Dc, reinterpret_cast<HGLRC>(&Program)));
    EXPECT_TRUE(SwapBuffers(Dc));
    EXPECT_FALSE(SwapBuffers(nullptr));
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(Context));
    EXPECT_FALSE(wglDeleteContext(Context));
    EXPECT_EQ(ReleaseDC(Window, Dc), 1);
    EXPECT_EQ(HostCalls(""), (std::vector<std::string>{"SetPixelFormat", "CreateContext", "MakeContextCurrent 1",
                                                       "Present", "MakeContextCurrent 0", "DeleteContext"}));
}

// What CreateWindowExA asks of the host, and what fails when the host
// cannot give it.
TEST_F(Emulated, WindowAsksTheHostForItsSurface)
{
    EXPECT_EQ(Host.LastSurface.Width, 800);
    EXPECT_EQ(Host.LastSurface.Height, 600);
    EXPECT_TRUE(Host.LastSurface.Resizable);
    EXPECT_FALSE(Host.LastSurface.Borderless);
    EXPECT_EQ(Host.LastSurface.ForeignParent, nullptr);
    EXPECT_EQ(CreateWindowExA(0, "OpenGL", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(DestroyWindow(Window));

    HWND ParentWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x2a00007));
    Window = CreateWindowExA(0, "OpenGL", "saver", WS_CHILD | WS_POPUP, 0, 0, 0, -5, ParentWindow, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Host.LastSurface.ForeignParent, ParentWindow);
    EXPECT_TRUE(Host.LastSurface.Borderless);
    EXPECT_EQ(Host.LastSurface.Width, 1);
    EXPECT_EQ(Host.LastSurface.Height, 1);
    EXPECT_EQ(EmulatedForeignParent(), ParentWindow);
    // Moving it only tells it the size: the parent's window has its own.
    Received.clear();
    EXPECT_TRUE(MoveWindow(Window, 0, 0, 320, 200, TRUE));
    EXPECT_TRUE(HostCalls("MoveSurface").empty());
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].lParam, SizeParam(320, 200));
    EXPECT_TRUE(DestroyWindow(Window));

    Host.SurfaceFails = true;
    EXPECT_EQ(CreateWindowExA(0, "OpenGL", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(EmulatedWindow(), nullptr);
    Host.SurfaceFails = false;

    // Without a display there is no class, and nothing to undo.
    Host.DisplayAvailable = false;
    WNDCLASSA Class = {};
    Class.lpfnWndProc = RecordingProc;
    Class.lpszClassName = "Other";
    EXPECT_EQ(RegisterClassA(&Class), 0);
    EXPECT_FALSE(UnregisterClassA("Other", nullptr));
    EXPECT_TRUE(HostCalls("CloseDisplay").empty());
}

// The cursor count and the module's path, as Windows keeps and gives them.
TEST_F(Emulated, CursorCountAndModulePath)
{
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(HostCalls("ShowCursor"),
              (std::vector<std::string>{"ShowCursor 0", "ShowCursor 0", "ShowCursor 0", "ShowCursor 1"}));

    char Path[64];
    EXPECT_EQ(GetModuleFileNameA(nullptr, Path, sizeof Path), DWORD(strlen("/opt/glimmerax/glimmerax")));
    EXPECT_STREQ(Path, "/opt/glimmerax/glimmerax");
    char Short[8];
    EXPECT_EQ(GetModuleFileNameA(nullptr, Short, sizeof Short), DWORD(sizeof Short));  // cut, as Windows does
    EXPECT_STREQ(Short, "/opt/gl");
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1080);
}

// The one-run mutex is a lock file in the user's runtime folder, or in
// /tmp where there is none or its name leaves no room; a second of a name
// exists already. CloseHandle is not the mutex's end: the process's is.
TEST(EmulatedMutex, SecondOfANameExistsWhereverTheLockFileLies)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser builds no saver, and its file system locks nothing";
#endif
    char Own[] = "/tmp/glimmerax-mutex-XXXXXX";
    ASSERT_NE(mkdtemp(Own), nullptr);
    const std::string TooLong = "/" + std::string(600, 'a');
    struct Case {
        const char* Name;
        const char* Folder;  // XDG_RUNTIME_DIR, or null for none
        const char* Mutex;
    };
    const Case Cases[] = {
        {"a runtime folder", Own, "Glimmerax emulated test one"},
        {"no runtime folder", nullptr, "Glimmerax emulated test two"},
        {"a relative folder", "relative", "Glimmerax emulated test three"},
        {"a folder too long for the path", TooLong.c_str(), "Glimmerax emulated test four"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Folder != nullptr) {
            setenv("XDG_RUNTIME_DIR", C.Folder, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        HANDLE First = CreateMutexA(nullptr, TRUE, C.Mutex);
        ASSERT_NE(First, nullptr);
        EXPECT_EQ(GetLastError(), DWORD(0));
        HANDLE Second = CreateMutexA(nullptr, TRUE, C.Mutex);
        EXPECT_NE(Second, nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    }
    unsetenv("XDG_RUNTIME_DIR");
    std::string Lock = std::string(Own) + "/glimmerax-" + std::to_string(getuid()) + "-Glimmerax_emulated_test_one.lock";
    struct stat Status;
    EXPECT_EQ(stat(Lock.c_str(), &Status), 0) << Lock;
    unlink(Lock.c_str());
    rmdir(Own);
    for (const char* Name : {"two", "three", "four"}) {
        unlink(("/tmp/glimmerax-" + std::to_string(getuid()) + "-Glimmerax_emulated_test_" + Name + ".lock").c_str());
    }
}

}  // namespace
