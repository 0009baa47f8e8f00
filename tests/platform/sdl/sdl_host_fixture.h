#pragma once

// What the tests of the SDL layer share: a window of class "OpenGL" made
// afresh for each test on the virtual display, a window procedure that
// records what reaches it, and helpers that push SDL events.

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_host.h"
#include "tests/platform/platform_test_helpers.h"

inline std::vector<MSG> Received;

inline LRESULT CALLBACK RecordingProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    Received.push_back(MessageOf(Window, Message, wParam, lParam));
    if (Message == WM_KEYDOWN) return 1234;
    return DefWindowProcA(Window, Message, wParam, lParam);
}

class SdlHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        Received.clear();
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
        if (EmulatedWindow() != nullptr) {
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
        Event.key.windowID = SDL_GetWindowID(TheSdlSide.Window);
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
        Event.window.windowID = Id != 0 ? Id : SDL_GetWindowID(TheSdlSide.Window);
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
