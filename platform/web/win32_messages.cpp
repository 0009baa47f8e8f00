// The message side of the Win32 slice in the browser: the canvas's key
// events and the page's resize events become window messages, handed out
// one per PeekMessageA call; the quit request, timers and the tick clock,
// with the test clock that pins the frame time.

#include <cstring>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_slice.h"

namespace {

// Messages translated from page events, oldest first.
constexpr int QueueSize = 64;
MSG Queue[QueueSize];
int QueueCount;

bool QuitPosted;
int QuitCode;

struct Timer {
    bool InUse;
    HWND Window;
    UINT_PTR Id;
    UINT Period;
    DWORD Due;
    TIMERPROC Proc;
};
Timer Timers[8];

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

void Fill(MSG* Msg, HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    *Msg = MSG{};
    Msg->hwnd = Window;
    Msg->message = Message;
    Msg->wParam = wParam;
    Msg->lParam = lParam;
    Msg->time = GetTickCount();
}

void Enqueue(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    if (QueueCount == QueueSize) return;
    Fill(&Queue[QueueCount++], Window, Message, wParam, lParam);
}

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
    return Event.ctrlKey || Event.metaKey || (Key >= 0x70 && Key <= 0x7B && Key != WebVkF10);
}

EM_BOOL OnKey(int Type, const EmscriptenKeyboardEvent* Event, void* Data)
{
    HWND Window = static_cast<HWND>(Data);
    if (Window != WebWindow()) return EM_FALSE;
    WPARAM Key = VirtualKey(*Event);
    if (Key == 0) return EM_FALSE;
    bool Down = Type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Alt combinations, Alt itself and F10 are system keys on Windows.
    bool System = Event->altKey || Key == WebVkMenu || Key == WebVkF10;
    LPARAM Flags = 1;  // repeat count
    if (Event->altKey) Flags |= WebKeyAltDown;
    if (!Down || Event->repeat) Flags |= WebKeyWasDown;
    if (!Down) Flags |= WebKeyReleased;
    UINT Message = Down ? (System ? WM_SYSKEYDOWN : WM_KEYDOWN) : (System ? WM_SYSKEYUP : WM_KEYUP);
    Enqueue(Window, Message, Key, Flags);
    return BrowserKey(*Event, Key) ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnResize(int Type, const EmscriptenUiEvent* Event, void* Data)
{
    (void)Type;
    (void)Event;
    HWND Window = static_cast<HWND>(Data);
    if (Window != WebWindow()) return EM_FALSE;
    int Width = 0, Height = 0;
    WebClientSize(Width, Height);
    Enqueue(Window, WM_SIZE, WebSizeRestored, WebSizeParam(Width, Height));
    return EM_FALSE;
}

bool Matches(HWND Window, UINT Message, HWND Filter, UINT Min, UINT Max)
{
    if (Filter != nullptr && Window != Filter) return false;
    return (Min == 0 && Max == 0) || (Message >= Min && Message <= Max);
}

}  // namespace

void WebStartWindowEvents(HWND Window)
{
    emscripten_set_keydown_callback(WebCanvasTarget, Window, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(WebCanvasTarget, Window, EM_FALSE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, Window, EM_FALSE, OnResize);
}

void WebForgetWindowMessages(HWND Window)
{
    emscripten_set_keydown_callback(WebCanvasTarget, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(WebCanvasTarget, nullptr, EM_FALSE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    int Kept = 0;
    for (int Index = 0; Index < QueueCount; Index++) {
        if (Queue[Index].hwnd != Window) Queue[Kept++] = Queue[Index];
    }
    QueueCount = Kept;
    for (Timer& T : Timers) {
        if (T.InUse && T.Window == Window) T.InUse = false;
    }
}

void WebFramePresented()
{
    AnyFramePresented = true;
    WebCountFrame();
}

extern "C" {

// Milliseconds of the page's clock, in 32 bits, wrapping as Windows' does.
DWORD WINAPI GetTickCount(void)
{
    if (!PinnedTimeRead) {
        PinnedTime = WebPinnedTime();
        PinnedTimeRead = true;
    }
    if (PinnedTime >= 0) return AnyFramePresented ? static_cast<DWORD>(PinnedTime) + 1u : 0u;
    return static_cast<DWORD>(static_cast<unsigned long long>(emscripten_get_now()));
}

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd == nullptr || hWnd != WebWindow()) return 0;
    if (uElapse < 10) uElapse = 10;  // USER_TIMER_MINIMUM
    Timer* Slot = nullptr;
    for (Timer& T : Timers) {
        if (T.InUse && T.Window == hWnd && T.Id == nIDEvent) Slot = &T;
    }
    for (Timer& T : Timers) {
        if (Slot == nullptr && !T.InUse) Slot = &T;
    }
    if (Slot == nullptr) return 0;
    *Slot = Timer{true, hWnd, nIDEvent, uElapse, GetTickCount() + uElapse, lpTimerFunc};
    return nIDEvent != 0 ? nIDEvent : 1;
}

// Never waits: events reach the queue while a frame yields. Order as on
// Windows: queued input and window messages, then the quit request, then
// timers, which only come when nothing else waits.
BOOL WINAPI PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (lpMsg == nullptr) return FALSE;
    bool Remove = (wRemoveMsg & PM_REMOVE) != 0;
    for (int Index = 0; Index < QueueCount; Index++) {
        const MSG& Msg = Queue[Index];
        if (!Matches(Msg.hwnd, Msg.message, hWnd, wMsgFilterMin, wMsgFilterMax)) continue;
        *lpMsg = Msg;
        if (Remove) {
            memmove(&Queue[Index], &Queue[Index + 1], sizeof(MSG) * static_cast<size_t>(QueueCount - Index - 1));
            QueueCount--;
        }
        return TRUE;
    }
    if (QuitPosted && Matches(nullptr, WM_QUIT, nullptr, wMsgFilterMin, wMsgFilterMax)) {
        Fill(lpMsg, nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode), 0);
        if (Remove) QuitPosted = false;
        return TRUE;
    }
    DWORD Now = GetTickCount();
    for (Timer& T : Timers) {
        if (!T.InUse || static_cast<int32_t>(Now - T.Due) < 0) continue;
        if (!Matches(T.Window, WM_TIMER, hWnd, wMsgFilterMin, wMsgFilterMax)) continue;
        Fill(lpMsg, T.Window, WM_TIMER, T.Id, reinterpret_cast<LPARAM>(T.Proc));
        if (Remove) T.Due = Now + T.Period;
        return TRUE;
    }
    return FALSE;
}

// Key messages are all the program reads; no character messages follow.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) { return lpMsg != nullptr ? TRUE : FALSE; }

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    if (lpMsg == nullptr) return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    return WebSendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// Alt+F4 asks to close, as on Windows; closing destroys the window.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (Msg == WM_SYSKEYDOWN && wParam == 0x73) {  // VK_F4
        WebSendMessage(hWnd, WM_CLOSE, 0, 0);
    } else if (Msg == WM_CLOSE) {
        DestroyWindow(hWnd);
    }
    return 0;
}

void WINAPI PostQuitMessage(int nExitCode)
{
    QuitPosted = true;
    QuitCode = nExitCode;
}

}  // extern "C"
