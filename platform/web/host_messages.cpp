// The messages area of the browser's host: the canvas's key events become
// window messages in the shared queue, while a frame yields; the page's
// clock, with the test clock that pins the frame time.

#include <cstring>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_host.h"

namespace {

// The test clock: with Module.pinnedTime = T the clock stands at 0 until
// the first frame is out, then at T + 1 ms, so the loop's halving steps
// settle on an ElapsedTime of exactly T within a few dozen frames.
int32_t PinnedTime = -1;
bool PinnedTimeRead;

EM_JS(int, WebPinnedTime, (), {
    var T = Module['pinnedTime'];
    return typeof T === 'number' && T >= 0 && T < 2147483647 ? (T | 0) : -1;
});

// The page's clock without the time the page held the picture (paused, or
// WebGL away): the run goes on where it stopped, as if no time had passed.
EM_JS(double, WebClockNow, (), { return performance.now() - (Module['heldTime'] || 0); });

// The browser's keyCode is the Windows virtual-key code for the keys the
// program reads; the keypad's plus and minus are told apart by the key's
// place. A laptop has no keypad: on the page the main row's minus and
// plus (or equals, the same key) step the grid as the keypad's do.
WPARAM VirtualKey(const EmscriptenKeyboardEvent& Event)
{
    if (strcmp(Event.code, "NumpadAdd") == 0 || strcmp(Event.code, "Equal") == 0) return VK_ADD;
    if (strcmp(Event.code, "NumpadSubtract") == 0 || strcmp(Event.code, "Minus") == 0) return VK_SUBTRACT;
    if (strncmp(Event.code, "Key", 3) == 0 && Event.code[3] >= 'A' && Event.code[3] <= 'Z' && Event.code[4] == 0) {
        return static_cast<WPARAM>(Event.code[3]);
    }
    if (strcmp(Event.code, "Escape") == 0) return VK_ESCAPE;
    return Event.keyCode > 0 && Event.keyCode < 256 ? static_cast<WPARAM>(Event.keyCode) : 0;
}

// Keys the browser keeps for itself (reload, tabs, developer tools) pass
// on, and Tab moves the focus on: the picture never traps the keyboard.
constexpr WPARAM VkTab = 0x09;
bool BrowserKey(const EmscriptenKeyboardEvent& Event, WPARAM Key)
{
    return Event.ctrlKey || Event.metaKey || Key == VkTab || (Key >= 0x70 && Key <= 0x7B && Key != VkF10);
}

// The program reads its keys once a frame, after the frame is out; the
// page's events arrive while a frame yields. A key let go in the same wait
// as it went down would be up again before any frame read it, so its
// key-up is held back until a frame has been out since.
struct HeldKeyUp {
    bool Held;
    bool Alt;
    uint32_t DownAtFrame;  // TheWebSide.FramesPresented when the key went down
};
HeldKeyUp KeyUps[256];

EM_BOOL OnKey(int Type, const EmscriptenKeyboardEvent* Event, void* Data)
{
    (void)Data;
    HWND Window = EmulatedWindow();
    if (Window == nullptr) return EM_FALSE;
    WPARAM Key = VirtualKey(*Event);
    if (Key == 0) return EM_FALSE;
    HeldKeyUp& Up = KeyUps[Key];
    if (Type == EMSCRIPTEN_EVENT_KEYDOWN) {
        Up.Held = false;
        Up.DownAtFrame = TheWebSide.FramesPresented;
        EmulatedKeyMessage(Window, Key, true, Event->altKey, Event->repeat);
    } else if (Up.DownAtFrame == TheWebSide.FramesPresented) {
        Up.Held = true;
        Up.Alt = Event->altKey;
    } else {
        EmulatedKeyMessage(Window, Key, false, Event->altKey, false);
    }
    return BrowserKey(*Event, Key) ? EM_FALSE : EM_TRUE;
}

// Every page event the program hears of, registered once as the module
// starts, each turned into messages by its callback above. While no window
// lives the callbacks let every event pass, as if none were registered.
bool ListenToPage()
{
    emscripten_set_keydown_callback(WebCanvasTarget, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(WebCanvasTarget, nullptr, EM_FALSE, OnKey);
    return true;
}
const bool PageHeard = ListenToPage();

}  // namespace

// The page's events arrive on their own, while a frame yields; what waits
// here are the key-ups held back until a frame has read their keys.
void HostPollEvents()
{
    HWND Window = EmulatedWindow();
    for (int Key = 0; Key < 256; Key++) {
        HeldKeyUp& Up = KeyUps[Key];
        if (!Up.Held || Up.DownAtFrame == TheWebSide.FramesPresented) continue;
        Up.Held = false;
        if (Window != nullptr) EmulatedKeyMessage(Window, static_cast<WPARAM>(Key), false, Up.Alt, false);
    }
}

// Milliseconds of the page's clock, in 32 bits, wrapping as Windows' does.
DWORD HostTickCount()
{
    if (!PinnedTimeRead) {
        PinnedTime = WebPinnedTime();
        PinnedTimeRead = true;
    }
    if (PinnedTime >= 0) return TheWebSide.AnyFramePresented ? static_cast<DWORD>(PinnedTime) + 1u : 0u;
    return static_cast<DWORD>(static_cast<unsigned long long>(WebClockNow()));
}
