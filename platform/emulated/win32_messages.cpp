// The message side of the emulated Windows: the queue the host's events go
// into, handed out one per PeekMessageA call, the quit request and timers in
// Windows' order, dispatching, the defaults of DefWindowProcA, and the tick
// clock.

#include <csignal>

#include "platform/emulated/emulated_host.h"

namespace {

// Messages from the host's events, oldest first.
constexpr int QueueSize = 64;
MSG Queue[QueueSize];
int QueueCount;

// A signal handler may post the quit request (the screensaver's SIGTERM).
volatile sig_atomic_t QuitPosted;
volatile sig_atomic_t QuitCode;

struct Timer {
    bool InUse;
    HWND Window;
    UINT_PTR Id;
    UINT Period;
    DWORD Due;
    TIMERPROC Proc;
};
Timer Timers[8];

void Fill(MSG* Msg, HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    *Msg = MSG{};
    Msg->hwnd = Window;
    Msg->message = Message;
    Msg->wParam = wParam;
    Msg->lParam = lParam;
    Msg->time = GetTickCount();
}

bool Matches(HWND Window, UINT Message, HWND Filter, UINT Min, UINT Max)
{
    if (Filter != nullptr && Window != Filter) return false;
    return (Min == 0 && Max == 0) || (Message >= Min && Message <= Max);
}

bool Due(const Timer& T, DWORD Now) { return static_cast<int32_t>(Now - T.Due) >= 0; }

}  // namespace

bool EmulatedQueueFull() { return QueueCount == QueueSize; }

bool EmulatedPostMessage(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    if (QueueCount == QueueSize) return false;
    Fill(&Queue[QueueCount++], Window, Message, wParam, lParam);
    return true;
}

bool EmulatedKeyMessage(HWND Window, WPARAM VirtualKey, bool Down, bool Alt, bool Repeat)
{
    bool System = Alt || VirtualKey == VkMenu || VirtualKey == VkF10;
    LPARAM Flags = 1;  // repeat count
    if (Alt) Flags |= KeyAltDown;
    if (!Down || Repeat) Flags |= KeyWasDown;
    if (!Down) Flags |= KeyReleased;
    UINT Message = Down ? (System ? WM_SYSKEYDOWN : WM_KEYDOWN) : (System ? WM_SYSKEYUP : WM_KEYUP);
    return EmulatedPostMessage(Window, Message, VirtualKey, Flags);
}

void EmulatedForgetWindowMessages(HWND Window)
{
    int Kept = 0;
    for (int Index = 0; Index < QueueCount; Index++) {
        if (Queue[Index].hwnd != Window) Queue[Kept++] = Queue[Index];
    }
    QueueCount = Kept;
    for (Timer& T : Timers) {
        if (T.InUse && T.Window == Window) T.InUse = false;
    }
}

extern "C" {

DWORD WINAPI GetTickCount(void) { return HostTickCount(); }

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd == nullptr || hWnd != EmulatedWindow()) return 0;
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

// Never waits. Order as on Windows: queued input and window messages, then
// the quit request, whatever the filter says, then timers, which only come
// when nothing else waits.
BOOL WINAPI PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (lpMsg == nullptr) return FALSE;
    bool Remove = (wRemoveMsg & PM_REMOVE) != 0;
    HostPollEvents();
    for (int Index = 0; Index < QueueCount; Index++) {
        const MSG& Msg = Queue[Index];
        if (!Matches(Msg.hwnd, Msg.message, hWnd, wMsgFilterMin, wMsgFilterMax)) continue;
        *lpMsg = Msg;
        if (Remove) {
            for (int Next = Index + 1; Next < QueueCount; Next++) Queue[Next - 1] = Queue[Next];
            QueueCount--;
        }
        return TRUE;
    }
    if (QuitPosted) {
        Fill(lpMsg, nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode), 0);
        if (Remove) QuitPosted = false;
        return TRUE;
    }
    DWORD Now = GetTickCount();
    for (Timer& T : Timers) {
        if (!T.InUse || !Due(T, Now)) continue;
        if (!Matches(T.Window, WM_TIMER, hWnd, wMsgFilterMin, wMsgFilterMax)) continue;
        Fill(lpMsg, T.Window, WM_TIMER, T.Id, reinterpret_cast<LPARAM>(T.Proc));
        // Ticks keep their period, counted from when the timer was set, not
        // from when a tick was taken; ticks missed meanwhile are one message.
        if (Remove) T.Due += (static_cast<DWORD>(Now - T.Due) / T.Period + 1) * T.Period;
        return TRUE;
    }
    return FALSE;
}

// The program reads no character messages, so none are made; like
// Windows, nonzero for every key message, whether translated or not.
BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    if (lpMsg == nullptr) return FALSE;
    UINT Message = lpMsg->message;
    return Message == WM_KEYDOWN || Message == WM_KEYUP || Message == WM_SYSKEYDOWN || Message == WM_SYSKEYUP
               ? TRUE
               : FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    if (lpMsg == nullptr) return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    return EmulatedSendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// The defaults the program relies on: Alt+F4 asks to close, and a close
// request that reaches the default destroys the window.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (Msg == WM_SYSKEYDOWN && wParam == VkF4 && (lParam & KeyAltDown) != 0) {
        EmulatedSendMessage(hWnd, WM_CLOSE, 0, 0);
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
