// The messages area of the browser's host: the canvas's key events and the
// page's resize events become window messages in the shared queue, while
// a frame yields; the page's clock, with the test clock that pins the
// frame time.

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

// The browser's keyCode is the Windows virtual-key code for the keys the
// program reads; the keypad's plus and minus are told apart by the key's place.
WPARAM VirtualKey(const EmscriptenKeyboardEvent& Event)
{
    if (strcmp(Event.code, "NumpadAdd") == 0) return VK_ADD;
    if (strcmp(Event.code, "NumpadSubtract") == 0) return VK_SUBTRACT;
    if (strncmp(Event.code, "Key", 3) == 0 && Event.code[3] >= 'A' && Event.code[3] <= 'Z' && Event.code[4] == 0) {
        return static_cast<WPARAM>(Event.code[3]);
    }
    if (strcmp(Event.code, "Escape") == 0) return VK_ESCAPE;
    return Event.keyCode > 0 && Event.keyCode < 256 ? static_cast<WPARAM>(Event.keyCode) : 0;
}

// Keys the browser keeps for itself (reload, tabs, developer tools) pass on.
bool BrowserKey(const EmscriptenKeyboardEvent& Event, WPARAM Key)
{
    return Event.ctrlKey || Event.metaKey || (Key >= 0x70 && Key <= 0x7B && Key != VkF10);
}

EM_BOOL OnKey(int Type, const EmscriptenKeyboardEvent* Event, void* Data)
{
    (void)Data;
    HWND Window = EmulatedWindow();
    if (Window == nullptr) return EM_FALSE;
    WPARAM Key = VirtualKey(*Event);
    if (Key == 0) return EM_FALSE;
    EmulatedKeyMessage(Window, Key, Type == EMSCRIPTEN_EVENT_KEYDOWN, Event->altKey, Event->repeat);
    return BrowserKey(*Event, Key) ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnResize(int Type, const EmscriptenUiEvent* Event, void* Data)
{
    (void)Type;
    (void)Event;
    (void)Data;
    HWND Window = EmulatedWindow();
    if (Window == nullptr) return EM_FALSE;
    int Width = 0, Height = 0;
    HostClientSize(Width, Height);
    EmulatedPostMessage(Window, WM_SIZE, SizeRestored, SizeParam(Width, Height));
    return EM_FALSE;
}

// Every page event the program hears of, registered once as the module
// starts, each turned into messages by its callback above. While no window
// lives the callbacks let every event pass, as if none were registered.
bool ListenToPage()
{
    emscripten_set_keydown_callback(WebCanvasTarget, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(WebCanvasTarget, nullptr, EM_FALSE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    return true;
}
const bool PageHeard = ListenToPage();

}  // namespace

// The page's events arrive on their own, while a frame yields.
void HostPollEvents() {}

// Milliseconds of the page's clock, in 32 bits, wrapping as Windows' does.
DWORD HostTickCount()
{
    if (!PinnedTimeRead) {
        PinnedTime = WebPinnedTime();
        PinnedTimeRead = true;
    }
    if (PinnedTime >= 0) return TheWebSide.AnyFramePresented ? static_cast<DWORD>(PinnedTime) + 1u : 0u;
    return static_cast<DWORD>(static_cast<unsigned long long>(emscripten_get_now()));
}
