// The message side of the SDL layer on a real (virtual) X display: SDL
// events turned into window messages one at a time, the quit request,
// timers and dispatching.

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/sdl/sdl_host_fixture.h"

namespace {

// Feeds SDL events or a real resize into the SDL layer, takes the resulting messages back with
// PeekMessageA and compares their fields with what Windows would deliver. The fixture makes a new
// window and drains the queue before each test, so leftovers from creation do not mix in. Messages
// are compared in the order their events were pushed. The last test goes on to DispatchMessageA
// and reads Received, which RecordingProc fills before it hands a message to the default
// procedure.
TEST_F(SdlHost, RealSizeChangeArrivesAsSizeMessage)
{
    ShowWindow(Window, SW_SHOW);
    SDL_SetWindowSize(TheSdlSide.Window, 400, 300);
    MSG Msg;
    // WaitFor removes and discards messages that do not match, so an earlier WM_SIZE with another
    // size does no harm. On success Msg holds the match, which the checks below rely on.
    EXPECT_TRUE(WaitFor([](const MSG& M) { return M.message == WM_SIZE && M.lParam == SizeParam(400, 300); }, Msg));
    EXPECT_EQ(Msg.hwnd, Window);
    EXPECT_EQ(LOWORD(Msg.lParam), 400);
    EXPECT_EQ(HIWORD(Msg.lParam), 300);
}

TEST_F(SdlHost, KeysBecomeVirtualKeyMessagesOnePerCall)
{
    struct Case {
        SDL_Keycode Sym;
        SDL_Scancode Code;
        Uint16 Mod;
        WPARAM VirtualKey;  // 0: the key is dropped
        // True expects the WM_SYSKEY pair. This is separate from Alt: F10 is a system key with no
        // modifier.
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
    // Everything is queued before the first read, so the loop below also proves order and one
    // message per call: 18 rows push 36 events, and the 17 kept keys give 34 messages.
    for (const Case& C : Cases) {
        PushKey(SDL_KEYDOWN, C.Sym, C.Code, C.Mod);
        PushKey(SDL_KEYUP, C.Sym, C.Code, C.Mod);
    }
    MSG Msg;
    for (const Case& C : Cases) {
        // No message is expected here, so one that slipped through would be read as the next row's
        // key-down and fail there.
        if (C.VirtualKey == 0) continue;
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << C.Sym);
        // The range limits the peek to keyboard messages, so others in the queue cannot disturb
        // the sequence.
        ASSERT_TRUE(PeekMessageA(&Msg, nullptr, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE));
        EXPECT_EQ(Msg.message, UINT(C.System ? WM_SYSKEYDOWN : WM_KEYDOWN));
        EXPECT_EQ(Msg.hwnd, Window);
        EXPECT_EQ(Msg.wParam, C.VirtualKey);
        // The low 16 bits of lParam hold the repeat count.
        EXPECT_EQ(Msg.lParam & 0xFFFF, 1);
        EXPECT_EQ(Msg.lParam & KeyWasDown, 0);
        EXPECT_EQ((Msg.lParam & KeyAltDown) != 0, (C.Mod & KMOD_ALT) != 0);
        ASSERT_TRUE(PeekMessageA(&Msg, nullptr, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE));
        EXPECT_EQ(Msg.message, UINT(C.System ? WM_SYSKEYUP : WM_KEYUP));
        EXPECT_EQ(Msg.wParam, C.VirtualKey);
        EXPECT_NE(Msg.lParam & KeyWasDown, 0);
        EXPECT_NE(Msg.lParam & KeyReleased, 0);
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
        // No key-up comes between the three, so only the first, Index 0, has the bit clear.
        EXPECT_EQ((Msg.lParam & KeyWasDown) != 0, Index > 0);
    }
}

TEST_F(SdlHost, WindowEventsBecomeSizeAndCloseMessages)
{
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0, SDL_GetWindowID(TheSdlSide.Window) + 100);  // no such window
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    struct Expected {
        UINT Message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Five events give three messages: the exposure and the close for the unknown window id leave
    // nothing.
    const Expected Messages[] = {
        {WM_SIZE, SizeRestored, SizeParam(640, 480)},
        {WM_SIZE, SizeMinimized, 0},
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

TEST_F(SdlHost, DispatchReachesTheClassProcedureAndDefaultsCloseTheWindow)
{
    MSG Key = {};
    Key.hwnd = Window;
    Key.message = WM_KEYDOWN;
    Key.wParam = VK_ESCAPE;
    Key.lParam = 1;
    EXPECT_TRUE(TranslateMessage(&Key));
    // RecordingProc returns 1234 for WM_KEYDOWN without calling the default, so this value shows
    // that the procedure's result comes back through the dispatch.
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
    // This one call nests all three messages: RecordingProc passes WM_SYSKEYDOWN to
    // DefWindowProcA, whose WM_CLOSE comes back through RecordingProc and ends in WM_DESTROY.
    DispatchMessageA(&Msg);
    ASSERT_EQ(Received.size(), 3u);
    EXPECT_EQ(Received[0].message, UINT(WM_SYSKEYDOWN));
    EXPECT_EQ(Received[1].message, UINT(WM_CLOSE));
    EXPECT_EQ(Received[2].message, UINT(WM_DESTROY));
    EXPECT_EQ(TheSdlSide.Window, nullptr);
}

}  // namespace
