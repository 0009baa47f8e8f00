// The message side of the Win32 slice on Linux, on SDL2: SDL events become
// window messages, handed out one per PeekMessageA call; the quit request,
// timers and the tick clock.

#include <csignal>
#include <ctime>

#include "platform/sdl/sdl_slice.h"

namespace {

// Messages translated from SDL events, oldest first.
constexpr int QueueSize = 64;
// Live messages fill the slots from 0 up to QueueCount with no gaps. It is not a ring: taking one
// out moves the later ones down.
MSG Queue[QueueSize];
int QueueCount;

// A signal handler may post the quit request (the screensaver's SIGTERM).
volatile sig_atomic_t QuitPosted;
// Has meaning only while QuitPosted is set.
volatile sig_atomic_t QuitCode;

// A slot belongs to its Window and Id pair while InUse is set. Due is a GetTickCount time and
// wraps with it, so compare it only by signed difference.
struct Timer {
    bool InUse;
    HWND Window;
    UINT_PTR Id;
    UINT Period;
    DWORD Due;
    TIMERPROC Proc;
};
// With all eight in use, SetTimer returns 0 for a new timer.
Timer Timers[8];

// Clears the whole message first, so fields not set here never carry over from an earlier use. The
// time is when the message is filled in, not when SDL saw the event.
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
    // A full queue drops the newcomer. TranslatePendingEvents checks for room before each event,
    // and an event makes at most one message, so translation does not run into this.
    if (QueueCount == QueueSize) return;
    Fill(&Queue[QueueCount++], Window, Message, wParam, lParam);
}

// Alt combinations, Alt itself and F10 are system keys on Windows.
void TranslateKey(const SDL_KeyboardEvent& Key)
{
    HWND Window = SdlWindowFromId(Key.windowID);
    WPARAM VirtualKey = SdlVirtualKey(Key.keysym);
    if (Window == nullptr || VirtualKey == 0) return;
    bool Down = Key.type == SDL_KEYDOWN;
    bool Alt = (Key.keysym.mod & KMOD_ALT) != 0;
    // The Alt key is tested by its code as well, so its own messages are system ones whatever the
    // modifier state says.
    bool System = Alt || VirtualKey == SdlVkMenu || VirtualKey == SdlVkF10;
    // The first press of a plain key gives 1, a repeat 0x40000001 and the release 0xC0000001.
    // Alt+F4 pressed once gives 0x20000001, whose Alt bit DefWindowProcA looks for.
    LPARAM Flags = 1;  // repeat count
    if (Alt) Flags |= SdlKeyAltDown;
    if (!Down || Key.repeat != 0) Flags |= SdlKeyWasDown;
    if (!Down) Flags |= SdlKeyReleased;
    UINT Message = Down ? (System ? WM_SYSKEYDOWN : WM_KEYDOWN) : (System ? WM_SYSKEYUP : WM_KEYUP);
    Enqueue(Window, Message, VirtualKey, Flags);
}

void TranslateWindowEvent(const SDL_WindowEvent& Event)
{
    HWND Window = SdlWindowFromId(Event.windowID);
    if (Window == nullptr) return;
    SDL_Window* Sdl = SdlWindowOf(Window);
    int Width = 0, Height = 0;
    SDL_GetWindowSize(Sdl, &Width, &Height);
    // Read from the window's state now, so a size change of a maximised window says maximised, and
    // so does a window restored from minimised to maximised.
    UINT Kind = (SDL_GetWindowFlags(Sdl) & SDL_WINDOW_MAXIMIZED) != 0 ? SdlSizeMaximized : SdlSizeRestored;
    switch (Event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Enqueue(Window, WM_SIZE, Kind, SdlSizeParam(Event.data1, Event.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Windows reports a minimised window as 0 x 0.
        Enqueue(Window, WM_SIZE, SdlSizeMinimized, SdlSizeParam(0, 0));
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        // These two events carry no size of their own, hence the size asked of SDL above.
        Enqueue(Window, WM_SIZE, Kind, SdlSizeParam(Width, Height));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // Only a request: the window lives on until its procedure, or DefWindowProcA, destroys it.
        Enqueue(Window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Enqueue(Window, WM_ACTIVATE, 1, 0);  // WA_ACTIVE
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Enqueue(Window, WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    default:
        break;
    }
}

void TranslatePendingEvents()
{
    // Without video there are no events to read, but PeekMessageA can still hand out the quit
    // request.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event Event;
    // Room is checked before polling, since a polled event is gone from SDL's queue. What does not
    // fit waits there for a later call.
    while (QueueCount < QueueSize && SDL_PollEvent(&Event)) {
        if (Event.type == SDL_KEYDOWN || Event.type == SDL_KEYUP) {
            TranslateKey(Event.key);
        } else if (Event.type == SDL_WINDOWEVENT) {
            TranslateWindowEvent(Event.window);
        } else if (Event.type == SDL_MOUSEMOTION) {
            // Client coordinates in the low and high words, as Windows gives them.
            HWND Window = SdlWindowFromId(Event.motion.windowID);
            // A position of (300, 200) packs to 0x00C8012C. A negative coordinate keeps its low 16
            // bits, so -1 becomes 0xFFFF and must be read back as signed.
            if (Window != nullptr) Enqueue(Window, WM_MOUSEMOVE, 0, SdlSizeParam(Event.motion.x, Event.motion.y));
        } else if (Event.type == SDL_MOUSEBUTTONDOWN) {
            HWND Window = SdlWindowFromId(Event.button.windowID);
            // Any button other than right and middle counts as left.
            UINT Message = Event.button.button == SDL_BUTTON_RIGHT    ? WM_RBUTTONDOWN
                           : Event.button.button == SDL_BUTTON_MIDDLE ? WM_MBUTTONDOWN
                                                                      : WM_LBUTTONDOWN;
            if (Window != nullptr) Enqueue(Window, Message, 0, SdlSizeParam(Event.button.x, Event.button.y));
        }
    }
}

bool Matches(HWND Window, UINT Message, HWND Filter, UINT Min, UINT Max)
{
    // A null filter takes messages of every window; a range of 0 to 0 takes every message, and
    // otherwise both ends are included.
    if (Filter != nullptr && Window != Filter) return false;
    return (Min == 0 && Max == 0) || (Message >= Min && Message <= Max);
}

}  // namespace

WPARAM SdlVirtualKey(const SDL_Keysym& Key)
{
    SDL_Keycode Sym = Key.sym;
    // Letters and digits by what the layout puts on the key, as Windows does.
    if (Sym >= SDLK_a && Sym <= SDLK_z) return static_cast<WPARAM>('A' + (Sym - SDLK_a));
    // SDL's digit keycodes are the ASCII digits, and so are the Windows codes.
    if (Sym >= SDLK_0 && Sym <= SDLK_9) return static_cast<WPARAM>(Sym);
    if (Sym >= SDLK_F1 && Sym <= SDLK_F12) return 0x70 + static_cast<WPARAM>(Sym - SDLK_F1);
    // SDL's codes for F13 and up do not follow on from F12, so they need a range of their own.
    if (Sym >= SDLK_F13 && Sym <= SDLK_F24) return 0x7C + static_cast<WPARAM>(Sym - SDLK_F13);
    // SDL places keypad 0 after keypad 9, so it is handled in the switch below.
    if (Sym >= SDLK_KP_1 && Sym <= SDLK_KP_9) return 0x61 + static_cast<WPARAM>(Sym - SDLK_KP_1);
    switch (Sym) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return SdlVkMenu;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_LGUI: return 0x5B;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION: return 0x5D;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: case SDLK_PLUS: return VK_OEM_PLUS;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    default: break;
    }
    // Layouts without Latin letters: Windows still names the key by its place.
    SDL_Scancode Code = Key.scancode;
    // Reached only when the keycode matched nothing above: a key in the A position that types a
    // Cyrillic letter still gives 'A'.
    if (Code >= SDL_SCANCODE_A && Code <= SDL_SCANCODE_Z) return static_cast<WPARAM>('A' + (Code - SDL_SCANCODE_A));
    if (Code >= SDL_SCANCODE_1 && Code <= SDL_SCANCODE_9) return static_cast<WPARAM>('1' + (Code - SDL_SCANCODE_1));
    // SDL's scancode for 0 comes after 9, outside the range above.
    if (Code == SDL_SCANCODE_0) return '0';
    // TranslateKey drops a key with code 0.
    return 0;
}

void SdlForgetWindowMessages(HWND Window)
{
    // Packs the kept messages down in place, in their old order. Kept never passes Index, so
    // nothing unread is overwritten.
    int Kept = 0;
    for (int Index = 0; Index < QueueCount; Index++) {
        if (Queue[Index].hwnd != Window) Queue[Kept++] = Queue[Index];
    }
    QueueCount = Kept;
    // Timer messages are made on demand in PeekMessageA and never queued, so freeing the slot is
    // enough to stop them.
    for (Timer& T : Timers) {
        if (T.InUse && T.Window == Window) T.InUse = false;
    }
}

extern "C" {

// Milliseconds since boot, in 32 bits, wrapping after about 49.7 days.
DWORD WINAPI GetTickCount(void)
{
    timespec Now;
    clock_gettime(CLOCK_MONOTONIC, &Now);
    // Worked out in 64 bits, so that only the final cast wraps.
    uint64_t Milliseconds = static_cast<uint64_t>(Now.tv_sec) * 1000u + static_cast<uint64_t>(Now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(Milliseconds);
}

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd == nullptr || SdlWindowOf(hWnd) == nullptr) return 0;
    if (uElapse < 10) uElapse = 10;  // USER_TIMER_MINIMUM
    Timer* Slot = nullptr;
    // Setting a timer that already exists restarts it in its own slot. This search must finish
    // before a free slot is considered, or the same timer could run twice.
    for (Timer& T : Timers) {
        if (T.InUse && T.Window == hWnd && T.Id == nIDEvent) Slot = &T;
    }
    for (Timer& T : Timers) {
        if (Slot == nullptr && !T.InUse) Slot = &T;
    }
    if (Slot == nullptr) return 0;
    *Slot = Timer{true, hWnd, nIDEvent, uElapse, GetTickCount() + uElapse, lpTimerFunc};
    // 0 means failure, so a timer with id 0 returns 1; its messages still carry 0.
    return nIDEvent != 0 ? nIDEvent : 1;
}

// Never waits. Order as on Windows: queued input and window messages, then
// the quit request, then timers, which only come when nothing else waits.
BOOL WINAPI PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (lpMsg == nullptr) return FALSE;
    bool Remove = (wRemoveMsg & PM_REMOVE) != 0;
    // Done before anything else is looked at, so that fresh input goes ahead of the quit request
    // and the timers.
    TranslatePendingEvents();
    for (int Index = 0; Index < QueueCount; Index++) {
        const MSG& Msg = Queue[Index];
        if (!Matches(Msg.hwnd, Msg.message, hWnd, wMsgFilterMin, wMsgFilterMax)) continue;
        *lpMsg = Msg;
        if (Remove) {
            // Closes the gap so the rest keep their order. Without PM_REMOVE the message stays and
            // the next call can find it again.
            for (int Next = Index + 1; Next < QueueCount; Next++) Queue[Next - 1] = Queue[Next];
            QueueCount--;
        }
        return TRUE;
    }
    // PeekMessage hands out WM_QUIT whatever the filter says.
    if (QuitPosted) {
        Fill(lpMsg, nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode), 0);
        // Handed out once when removed; a mere peek leaves it pending.
        if (Remove) QuitPosted = false;
        return TRUE;
    }
    DWORD Now = GetTickCount();
    for (Timer& T : Timers) {
        // The signed difference survives the clock's wrap: with Due at 0xFFFFFFF0 and Now at 0x10
        // it is 32, so the timer is due. A plain comparison would say it is not.
        if (!T.InUse || static_cast<int32_t>(Now - T.Due) < 0) continue;
        if (!Matches(T.Window, WM_TIMER, hWnd, wMsgFilterMin, wMsgFilterMax)) continue;
        // The callback travels in lParam, where DispatchMessageA finds it.
        Fill(lpMsg, T.Window, WM_TIMER, T.Id, reinterpret_cast<LPARAM>(T.Proc));
        if (Remove) {
            // Ticks keep their period; a backlog collapses into one message.
            T.Due += T.Period;
            // With a period of 100 and Due at 1000, a call at 1030 sets 1100 and keeps the beat. A
            // call at 1250 finds 1100 past as well and starts afresh at 1350.
            if (static_cast<int32_t>(Now - T.Due) >= 0) T.Due = Now + T.Period;
        }
        return TRUE;
    }
    return FALSE;
}

// The program reads no character messages, so none are made.
BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    return lpMsg != nullptr && (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    if (lpMsg == nullptr) return 0;
    // A timer with a callback bypasses the window procedure; one without goes to it like any other
    // message.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    return SdlSendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// The defaults the program relies on: Alt+F4 asks to close, and a close
// request that reaches the default destroys the window.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (Msg == WM_SYSKEYDOWN && wParam == SdlVkF4 && (lParam & SdlKeyAltDown) != 0) {
        // Sent through the window's own procedure, which may refuse. If it passes the message on,
        // it comes back here and takes the branch below.
        SdlSendMessage(hWnd, WM_CLOSE, 0, 0);
    } else if (Msg == WM_CLOSE) {
        DestroyWindow(hWnd);
    }
    return 0;
}

// Only stores to the two flags, as a signal handler may call it. PeekMessageA makes the message
// later, and a second call before then replaces the code.
void WINAPI PostQuitMessage(int nExitCode)
{
    QuitPosted = true;
    QuitCode = nExitCode;
}

}  // extern "C"
