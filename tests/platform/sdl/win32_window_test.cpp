// The Win32 slice on SDL2, driven on a real (virtual) X display: the window,
// the GL context, and SDL events turned into window messages one at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl.h"
#include "platform/sdl/sdl_slice.h"

namespace {

std::vector<MSG> Received;
std::vector<UINT_PTR> TimerCalls;

LRESULT CALLBACK RecordingProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    MSG Msg = {};
    Msg.hwnd = Window;
    Msg.message = Message;
    Msg.wParam = wParam;
    Msg.lParam = lParam;
    Received.push_back(Msg);
    if (Message == WM_KEYDOWN) return 1234;
    return DefWindowProcA(Window, Message, wParam, lParam);
}

void CALLBACK RecordingTimerProc(HWND, UINT, UINT_PTR Id, DWORD) { TimerCalls.push_back(Id); }

PIXELFORMATDESCRIPTOR ProgramFormat(BYTE ColorBits)
{
    PIXELFORMATDESCRIPTOR Pfd = {};
    Pfd.nSize = sizeof(Pfd);
    Pfd.nVersion = 1;
    Pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    Pfd.iPixelType = PFD_TYPE_RGBA;
    Pfd.cColorBits = ColorBits;
    Pfd.cDepthBits = 16;
    Pfd.iLayerType = PFD_MAIN_PLANE;
    return Pfd;
}

LPARAM SizeParam(int Width, int Height) { return static_cast<LPARAM>((DWORD(Height) << 16) | DWORD(Width)); }

class SdlSlice : public ::testing::Test {
protected:
    void SetUp() override
    {
        Received.clear();
        TimerCalls.clear();
        WNDCLASSA Class = {};
        Class.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
        Class.lpfnWndProc = RecordingProc;
        Class.hInstance = GetModuleHandleA(nullptr);
        Class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        Class.lpszClassName = "OpenGL";
        ASSERT_NE(RegisterClassA(&Class), 0) << SDL_GetError();
        Window = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, "OpenGL", "Glimmerax by Tessevan",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 320, 240, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(Window, nullptr) << SDL_GetError();
        Drain();
    }

    void TearDown() override
    {
        if (SdlWindowOf(Window) != nullptr) {
            EXPECT_TRUE(DestroyWindow(Window));
        }
        EXPECT_TRUE(UnregisterClassA("OpenGL", GetModuleHandleA(nullptr)));
        Drain();
    }

    // Takes whatever is waiting, so a test sees only what it caused.
    void Drain()
    {
        MSG Msg;
        int Count = 0;
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            ASSERT_LT(++Count, 1000) << "the queue never empties";
        }
    }

    void PushKey(Uint32 Type, SDL_Keycode Sym, SDL_Scancode Code, Uint16 Mod = KMOD_NONE, Uint8 Repeat = 0)
    {
        SDL_Event Event = {};
        Event.type = Type;
        Event.key.windowID = SDL_GetWindowID(SdlWindowOf(Window));
        Event.key.state = Type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Event.key.repeat = Repeat;
        Event.key.keysym.sym = Sym;
        Event.key.keysym.scancode = Code;
        Event.key.keysym.mod = Mod;
        ASSERT_EQ(SDL_PushEvent(&Event), 1);
    }

    void PushWindowEvent(Uint8 Kind, int Data1 = 0, int Data2 = 0, Uint32 Id = 0)
    {
        SDL_Event Event = {};
        Event.type = SDL_WINDOWEVENT;
        Event.window.windowID = Id != 0 ? Id : SDL_GetWindowID(SdlWindowOf(Window));
        Event.window.event = Kind;
        Event.window.data1 = Data1;
        Event.window.data2 = Data2;
        ASSERT_EQ(SDL_PushEvent(&Event), 1);
    }

    // Polls until a message passes the test, for at most ten seconds.
    template <typename Want>
    bool WaitFor(Want Wanted, MSG& Msg)
    {
        DWORD Start = GetTickCount();
        while (GetTickCount() - Start < 10000) {
            if (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE) && Wanted(Msg)) return true;
            SDL_Delay(1);
        }
        return false;
    }

    HWND Window = nullptr;
};

TEST_F(SdlSlice, WindowIsMadeHiddenAtTheRequestedClientSizeAndShownWithItsFirstSize)
{
    SDL_Window* Sdl = SdlWindowOf(Window);
    ASSERT_NE(Sdl, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(Sdl) & SDL_WINDOW_HIDDEN, 0u);
    int Width = 0, Height = 0, X = -1, Y = -1;
    SDL_GetWindowSize(Sdl, &Width, &Height);
    SDL_GetWindowPosition(Sdl, &X, &Y);
    EXPECT_EQ(Width, 320);
    EXPECT_EQ(Height, 240);
    EXPECT_EQ(X, 0);
    EXPECT_EQ(Y, 0);
    EXPECT_STREQ(SDL_GetWindowTitle(Sdl), "Glimmerax by Tessevan");

    EXPECT_FALSE(ShowWindow(Window, SW_SHOW));  // was hidden
    EXPECT_NE(SDL_GetWindowFlags(Sdl) & SDL_WINDOW_SHOWN, 0u);
    ASSERT_EQ(Received.size(), 1u);  // sent during ShowWindow, not queued
    EXPECT_EQ(Received[0].message, UINT(WM_SIZE));
    EXPECT_EQ(Received[0].lParam, SizeParam(320, 240));
    EXPECT_TRUE(ShowWindow(Window, SW_SHOW));
    EXPECT_EQ(Received.size(), 1u);
    EXPECT_TRUE(SetForegroundWindow(Window));
    SetFocus(Window);

    EXPECT_TRUE(SetWindowTextA(Window, "Glimmerax by Tessevan   [114 FPS]     GridSize=25"));
    EXPECT_STREQ(SDL_GetWindowTitle(Sdl), "Glimmerax by Tessevan   [114 FPS]     GridSize=25");
}

TEST_F(SdlSlice, RealSizeChangeArrivesAsSizeMessage)
{
    ShowWindow(Window, SW_SHOW);
    SDL_SetWindowSize(SdlWindowOf(Window), 400, 300);
    MSG Msg;
    EXPECT_TRUE(WaitFor([](const MSG& M) { return M.message == WM_SIZE && M.lParam == SizeParam(400, 300); }, Msg));
    EXPECT_EQ(Msg.hwnd, Window);
    EXPECT_EQ(LOWORD(Msg.lParam), 400);
    EXPECT_EQ(HIWORD(Msg.lParam), 300);
}

// The format the program asks for, and a 16-bit one that makes the hidden
// window again with another visual.
class SdlSliceFormat : public SdlSlice, public ::testing::WithParamInterface<int> {};

TEST_P(SdlSliceFormat, ContextIsCurrentOnlyWhenMadeSoAndDrawsImmediateMode)
{
    HDC Dc = GetDC(Window);
    ASSERT_NE(Dc, nullptr);
    PIXELFORMATDESCRIPTOR Pfd = ProgramFormat(static_cast<BYTE>(GetParam()));
    int Format = ChoosePixelFormat(Dc, &Pfd);
    ASSERT_NE(Format, 0);
    ASSERT_TRUE(SetPixelFormat(Dc, Format, &Pfd)) << SDL_GetError();
    EXPECT_EQ(GetDC(Window), Dc);
    EXPECT_STREQ(SDL_GetWindowTitle(SdlWindowOf(Window)), "Glimmerax by Tessevan");

    HGLRC Context = wglCreateContext(Dc);
    ASSERT_NE(Context, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);  // WGL does not make it current
    ASSERT_TRUE(wglMakeCurrent(Dc, Context));

    GLint DepthBits = 0, RedBits = 0;
    GLboolean DoubleBuffer = GL_FALSE;
    glGetIntegerv(GL_DEPTH_BITS, &DepthBits);
    glGetIntegerv(GL_RED_BITS, &RedBits);
    glGetBooleanv(GL_DOUBLEBUFFER, &DoubleBuffer);
    EXPECT_GE(DepthBits, 16);
    EXPECT_GE(RedBits, GetParam() == 16 ? 5 : 8);
    EXPECT_EQ(DoubleBuffer, GL_TRUE);

    // One red triangle over the lower left half on blue, read back from the
    // back buffer before it is presented.
    glViewport(0, 0, 320, 240);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glFinish();
    unsigned char LowerLeft[4] = {}, UpperRight[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(40, 40, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, LowerLeft);
    glReadPixels(280, 200, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, UpperRight);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(LowerLeft[0], 255);
    EXPECT_EQ(LowerLeft[2], 0);
    EXPECT_EQ(UpperRight[0], 0);
    EXPECT_EQ(UpperRight[2], 255);
    EXPECT_TRUE(SwapBuffers(Dc));

    // A pixel format is set once per window.
    PIXELFORMATDESCRIPTOR Other = ProgramFormat(GetParam() == 16 ? 32 : 16);
    EXPECT_FALSE(SetPixelFormat(Dc, ChoosePixelFormat(Dc, &Other), &Other));
    EXPECT_TRUE(SetPixelFormat(Dc, Format, &Pfd));

    // Teardown in the program's order.
    EXPECT_TRUE(wglMakeCurrent(Dc, nullptr));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(Context));
    EXPECT_FALSE(wglDeleteContext(Context));
    EXPECT_EQ(ReleaseDC(Window, Dc), 1);
    EXPECT_TRUE(DestroyWindow(Window));
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].message, UINT(WM_DESTROY));
    EXPECT_EQ(GetDC(Window), nullptr);
    EXPECT_FALSE(SwapBuffers(Dc));
}

INSTANTIATE_TEST_SUITE_P(ColorBits, SdlSliceFormat, ::testing::Values(32, 16));

TEST_F(SdlSlice, KeysBecomeVirtualKeyMessagesOnePerCall)
{
    struct Case {
        SDL_Keycode Sym;
        SDL_Scancode Code;
        Uint16 Mod;
        WPARAM VirtualKey;  // 0: the key is dropped
        bool System;
    };
    const Case Cases[] = {
        {SDLK_e, SDL_SCANCODE_E, KMOD_NONE, 'E', false},
        {SDLK_s, SDL_SCANCODE_S, KMOD_LSHIFT, 'S', false},
        {SDLK_w, SDL_SCANCODE_W, KMOD_NONE, 'W', false},
        {SDLK_a, SDL_SCANCODE_Q, KMOD_NONE, 'A', false},  // by the layout, as on Windows
        {SDLK_7, SDL_SCANCODE_7, KMOD_NONE, '7', false},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x1B, false},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_NUM, 0x6D, false},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, 0x6B, false},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_NONE, 0xBD, false},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_NONE, 0xBB, false},
        {SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, KMOD_NONE, 0xBB, false},  // German layout
        {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, 0x65, false},
        {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 0x70, false},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 0x25, false},
        {0x0443, SDL_SCANCODE_E, KMOD_NONE, 'E', false},  // Cyrillic layout: named by place
        {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, KMOD_NONE, 0, false},
        {SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, 0x73, true},
        {SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, 0x79, true},
    };
    for (const Case& C : Cases) {
        PushKey(SDL_KEYDOWN, C.Sym, C.Code, C.Mod);
        PushKey(SDL_KEYUP, C.Sym, C.Code, C.Mod);
    }
    MSG Msg;
    for (const Case& C : Cases) {
        if (C.VirtualKey == 0) continue;
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << C.Sym);
        ASSERT_TRUE(PeekMessageA(&Msg, nullptr, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE));
        EXPECT_EQ(Msg.message, UINT(C.System ? WM_SYSKEYDOWN : WM_KEYDOWN));
        EXPECT_EQ(Msg.hwnd, Window);
        EXPECT_EQ(Msg.wParam, C.VirtualKey);
        EXPECT_EQ(Msg.lParam & 0xFFFF, 1);
        EXPECT_EQ(Msg.lParam & SdlKeyWasDown, 0);
        EXPECT_EQ((Msg.lParam & SdlKeyAltDown) != 0, (C.Mod & KMOD_ALT) != 0);
        ASSERT_TRUE(PeekMessageA(&Msg, nullptr, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE));
        EXPECT_EQ(Msg.message, UINT(C.System ? WM_SYSKEYUP : WM_KEYUP));
        EXPECT_EQ(Msg.wParam, C.VirtualKey);
        EXPECT_NE(Msg.lParam & SdlKeyWasDown, 0);
        EXPECT_NE(Msg.lParam & SdlKeyReleased, 0);
    }
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE));

    // Auto-repeat: more key-downs, marked as already down.
    PushKey(SDL_KEYDOWN, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, 0);
    PushKey(SDL_KEYDOWN, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, 1);
    PushKey(SDL_KEYDOWN, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, 1);
    for (int Index = 0; Index < 3; Index++) {
        ASSERT_TRUE(PeekMessageA(&Msg, nullptr, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE));
        EXPECT_EQ(Msg.message, UINT(WM_KEYDOWN));
        EXPECT_EQ(Msg.wParam, WPARAM(VK_ADD));
        EXPECT_EQ((Msg.lParam & SdlKeyWasDown) != 0, Index > 0);
    }
}

TEST_F(SdlSlice, WindowEventsBecomeSizeAndCloseMessages)
{
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0, SDL_GetWindowID(SdlWindowOf(Window)) + 100);  // no such window
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    struct Expected {
        UINT Message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Expected Messages[] = {
        {WM_SIZE, SdlSizeRestored, SizeParam(640, 480)},
        {WM_SIZE, SdlSizeMinimized, 0},
        {WM_CLOSE, 0, 0},
    };
    MSG Msg;
    for (const Expected& E : Messages) {
        ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(Msg.hwnd, Window);
        EXPECT_EQ(Msg.message, E.Message);
        EXPECT_EQ(Msg.wParam, E.wParam);
        EXPECT_EQ(Msg.lParam, E.lParam);
    }
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(SdlSlice, QueuedMessagesComeBeforeQuitAndQuitBeforeTimers)
{
    ASSERT_EQ(SetTimer(Window, 1, 10, nullptr), UINT_PTR(1));
    ASSERT_EQ(SetTimer(Window, 2, 3600000, nullptr), UINT_PTR(2));  // never due here
    DWORD Start = GetTickCount();
    while (GetTickCount() - Start < 20) SDL_Delay(1);  // timer 1 is now due

    PushKey(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E);
    PostQuitMessage(3);
    MSG Msg;
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.message, UINT(WM_KEYDOWN));
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(Msg.message, UINT(WM_QUIT));
    ASSERT_TRUE(PeekMessageA(&Msg, Window, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));  // whatever the filter
    EXPECT_EQ(Msg.message, UINT(WM_QUIT));
    EXPECT_EQ(Msg.hwnd, nullptr);
    EXPECT_EQ(Msg.wParam, WPARAM(3));
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.message, UINT(WM_TIMER));
    EXPECT_EQ(Msg.hwnd, Window);
    EXPECT_EQ(Msg.wParam, WPARAM(1));
    EXPECT_EQ(Msg.lParam, 0);

    // Timer 1 comes again, timer 2 never; dispatching reaches the class's
    // procedure.
    EXPECT_TRUE(WaitFor([](const MSG& M) { return M.message == WM_TIMER; }, Msg));
    EXPECT_EQ(Msg.wParam, WPARAM(1));
    Received.clear();
    DispatchMessageA(&Msg);
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].message, UINT(WM_TIMER));
    EXPECT_EQ(Received[0].wParam, WPARAM(1));

    // A timer procedure is called instead of the window's.
    ASSERT_EQ(SetTimer(Window, 1, 10, RecordingTimerProc), UINT_PTR(1));
    EXPECT_TRUE(WaitFor([](const MSG& M) { return M.message == WM_TIMER; }, Msg));
    Received.clear();
    DispatchMessageA(&Msg);
    EXPECT_TRUE(Received.empty());
    EXPECT_EQ(TimerCalls, std::vector<UINT_PTR>{1});

    // The window's timers end with it.
    EXPECT_TRUE(DestroyWindow(Window));
    Start = GetTickCount();
    while (GetTickCount() - Start < 20) SDL_Delay(1);
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(SdlSlice, DispatchReachesTheClassProcedureAndDefaultsCloseTheWindow)
{
    MSG Key = {};
    Key.hwnd = Window;
    Key.message = WM_KEYDOWN;
    Key.wParam = VK_ESCAPE;
    Key.lParam = 1;
    EXPECT_TRUE(TranslateMessage(&Key));
    EXPECT_EQ(DispatchMessageA(&Key), 1234);
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].hwnd, Window);
    EXPECT_EQ(Received[0].wParam, WPARAM(VK_ESCAPE));

    // Alt+F4 without a desktop to catch it: the default asks to close, and
    // a close left to the default destroys the window.
    Received.clear();
    PushKey(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
    MSG Msg;
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(TranslateMessage(&Msg));
    DispatchMessageA(&Msg);
    ASSERT_EQ(Received.size(), 3u);
    EXPECT_EQ(Received[0].message, UINT(WM_SYSKEYDOWN));
    EXPECT_EQ(Received[1].message, UINT(WM_CLOSE));
    EXPECT_EQ(Received[2].message, UINT(WM_DESTROY));
    EXPECT_EQ(SdlWindowOf(Window), nullptr);
}

TEST_F(SdlSlice, CallsFailAsWindowsReportsIt)
{
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, "OpenGL", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);  // one window per program
    WNDCLASSA Again = {};
    Again.lpfnWndProc = RecordingProc;
    Again.lpszClassName = "opengl";  // class names ignore case
    EXPECT_EQ(RegisterClassA(&Again), 0);
    EXPECT_FALSE(UnregisterClassA("OpenGL", nullptr));  // its window still exists
    EXPECT_FALSE(UnregisterClassA("NoSuchClass", nullptr));

    HDC Dc = GetDC(Window);
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, Dc), 0);
    PIXELFORMATDESCRIPTOR ColourIndex = ProgramFormat(32);
    ColourIndex.iPixelType = 1;  // PFD_TYPE_COLORINDEX
    EXPECT_EQ(ChoosePixelFormat(Dc, &ColourIndex), 0);
    EXPECT_FALSE(SetPixelFormat(Dc, 99, &ColourIndex));
    EXPECT_EQ(wglCreateContext(Dc), nullptr);  // no pixel format yet
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
    EXPECT_FALSE(wglDeleteContext(nullptr));
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));  // releasing nothing is fine
    EXPECT_FALSE(wglMakeCurrent(Dc, reinterpret_cast<HGLRC>(&Again)));
    EXPECT_FALSE(SwapBuffers(nullptr));
    EXPECT_EQ(SetTimer(nullptr, 1, 500, nullptr), UINT_PTR(0));
    EXPECT_FALSE(ShowWindow(nullptr, SW_SHOW));
    EXPECT_FALSE(SetWindowTextA(nullptr, "x"));
    EXPECT_FALSE(DestroyWindow(nullptr));

    DEVMODEA Mode = {};
    Mode.dmSize = sizeof(Mode);
    Mode.dmPelsWidth = 800;
    Mode.dmPelsHeight = 600;
    Mode.dmBitsPerPel = 32;
    Mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    EXPECT_EQ(ChangeDisplaySettingsA(&Mode, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

// Run with no display at all.
TEST(NoDisplay, ClassFailsAndBoxesGoToStderr)
{
    WNDCLASSA Class = {};
    Class.lpfnWndProc = RecordingProc;
    Class.lpszClassName = "OpenGL";
    EXPECT_EQ(RegisterClassA(&Class), 0);
    EXPECT_EQ(CreateWindowExA(0, "OpenGL", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    MSG Msg;
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));

    testing::internal::CaptureStderr();
    int Result = MessageBoxA(nullptr, "Error opening \"chrome.bmp", "BMP Unit", MB_OK);
    std::string Written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Result, IDOK);
    EXPECT_EQ(Written, "BMP Unit: Error opening \"chrome.bmp\n");
}

}  // namespace
