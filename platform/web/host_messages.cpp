// The message half of the browser's host: the canvas's key events become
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
bool AnyFramePresented;

EM_JS(int, WebPinnedTime, (), {
    var T = Module['pinnedTime'];
    return typeof T === 'number' && T >= 0 && T < 2147483647 ? (T | 0) : -1;
});

EM_JS(void, WebCountFrame, (), { Module['framesPresented'] = (Module['framesPresented'] || 0) + 1; });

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
// key-up is held back until the next frame is out.
bool DownSinceFrame[256];
bool UpHeld[256];
bool UpHeldAlt[256];

EM_BOOL OnKey(int Type, const EmscriptenKeyboardEvent* Event, void* Data)
{
    (void)Data;
    HWND Window = EmulatedWindow();
    if (Window == nullptr) return EM_FALSE;
    WPARAM Key = VirtualKey(*Event);
    if (Key == 0) return EM_FALSE;
    const bool Down = Type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (Down) {
        DownSinceFrame[Key] = true;
        UpHeld[Key] = false;
        EmulatedKeyMessage(Window, Key, true, Event->altKey, Event->repeat);
    } else if (DownSinceFrame[Key]) {
        UpHeld[Key] = true;
        UpHeldAlt[Key] = Event->altKey;
    } else {
        EmulatedKeyMessage(Window, Key, false, Event->altKey, false);
    }
    return BrowserKey(*Event, Key) ? EM_FALSE : EM_TRUE;
}

}  // namespace

// Every page event the program hears of is registered here and dropped
// below, each turned into messages by its callback above.
void WebStartWindowEvents()
{
    emscripten_set_keydown_callback(WebCanvasTarget, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(WebCanvasTarget, nullptr, EM_FALSE, OnKey);
}

void WebStopWindowEvents()
{
    emscripten_set_keydown_callback(WebCanvasTarget, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(WebCanvasTarget, nullptr, EM_FALSE, nullptr);
}

void WebFramePresented()
{
    AnyFramePresented = true;
    WebCountFrame();
    // The keys that went down before this frame have been read by now or
    // will be once it is out: their held-back key-ups go in behind.
    HWND Window = EmulatedWindow();
    for (int Key = 0; Key < 256; Key++) {
        if (UpHeld[Key] && Window != nullptr) {
            EmulatedKeyMessage(Window, static_cast<WPARAM>(Key), false, UpHeldAlt[Key], false);
        }
        UpHeld[Key] = false;
        DownSinceFrame[Key] = false;
    }
}

// The page's events arrive on their own, while a frame yields.
void HostPollEvents() {}

// Milliseconds of the page's clock, in 32 bits, wrapping as Windows' does.
DWORD HostTickCount()
{
    if (!PinnedTimeRead) {
        PinnedTime = WebPinnedTime();
        PinnedTimeRead = true;
    }
    if (PinnedTime >= 0) return AnyFramePresented ? static_cast<DWORD>(PinnedTime) + 1u : 0u;
    return static_cast<DWORD>(static_cast<unsigned long long>(WebClockNow()));
}
