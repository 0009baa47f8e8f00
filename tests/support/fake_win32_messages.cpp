// Message side of the fake Win32: a scripted queue handed out one message
// per PeekMessageA, dispatching to the registered window procedure, the quit
// request, the timer and a settable tick clock, each call logged.

#include "tests/support/fake_win32.h"

#include <cstring>
#include <deque>

using FakeWin32::HandleArg;
using FakeWin32::HexArg;

namespace {

// Drives a message loop from a script. Messages enter Queue through QueueMessage or
// PostQuitMessage, PeekMessageA copies out the front one, and DispatchMessageA calls the window
// procedure of the class registered in the window area. Time moves only as the test scripts it,
// and SetTimer queues nothing by itself. All state here is shared by the calls and put back by
// ResetMessagesArea.
LRESULT DefProcResult;
std::deque<MSG> Queue;
std::deque<DWORD> ScriptedTicks;
DWORD LastTick;
int PeekCount;
int PeekLimit;

void ResetMessagesArea()
{
    DefProcResult = 0;
    Queue.clear();
    ScriptedTicks.clear();
    LastTick = 0;
    PeekCount = 0;
    PeekLimit = 100000;
}

// The reset also runs at once: with PeekLimit still 0, the first PeekMessageA before any Reset()
// would throw.
const bool HookAdded = (FakeWin32::AddResetHook(ResetMessagesArea), ResetMessagesArea(), true);

MSG MakeMessage(HWND Target, UINT Message, WPARAM wParam, LPARAM lParam)
{
    MSG Entry;
    // Clears the fields not set below, such as the time and the cursor position.
    std::memset(&Entry, 0, sizeof Entry);
    Entry.hwnd = Target;
    Entry.message = Message;
    Entry.wParam = wParam;
    Entry.lParam = lParam;
    return Entry;
}

std::string MessageArgs(const MSG& Message)
{
    return HandleArg(Message.hwnd) + ", " + HexArg(Message.message) + ", " + std::to_string(Message.wParam) + ", " +
           std::to_string(Message.lParam);
}

}  // namespace

namespace FakeWin32 {

void SetDefWindowProcResult(LRESULT Result) { DefProcResult = Result; }

void QueueMessage(HWND Target, UINT Message, WPARAM wParam, LPARAM lParam)
{
    Queue.push_back(MakeMessage(Target, Message, wParam, lParam));
}

size_t QueuedMessageCount() { return Queue.size(); }

void ScriptTicks(std::initializer_list<DWORD> Ticks)
{
    for (DWORD Tick : Ticks) ScriptedTicks.push_back(Tick);
}

void SetTickCount(DWORD Tick)
{
    // Pending scripted values go first, or GetTickCount would return them instead of this tick.
    ScriptedTicks.clear();
    LastTick = Tick;
}

void SetPeekLimit(int Limit) { PeekLimit = Limit; }

}  // namespace FakeWin32

extern "C" {

DWORD WINAPI GetTickCount(void)
{
    FakeWin32::Record("GetTickCount()");
    // After ScriptTicks({10, 20}) three calls give 10, 20 and 20.
    if (!ScriptedTicks.empty()) {
        LastTick = ScriptedTicks.front();
        ScriptedTicks.pop_front();
    }
    return LastTick;
}

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    FakeWin32::Record("SetTimer(" + HandleArg(hWnd) + ", " + std::to_string(nIDEvent) + ", " +
                      std::to_string(uElapse) + ", " + (lpTimerFunc ? "proc" : "NULL") + ")");
    if (FakeWin32::ShouldFail("SetTimer")) return 0;
    return nIDEvent;
}

BOOL WINAPI PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    FakeWin32::Record("PeekMessageA(" + HandleArg(hWnd) + ", " + std::to_string(wMsgFilterMin) + ", " +
                      std::to_string(wMsgFilterMax) + ", " + std::to_string(wRemoveMsg) + ")");
    // Counted before the failure and empty checks, so idle polls count too: with a limit of 3 the
    // fourth call throws. The window and filter arguments are logged but select nothing.
    PeekCount++;
    if (PeekCount > PeekLimit) throw FakeWin32::RunawayLoop{};
    if (FakeWin32::ShouldFail("PeekMessageA") || Queue.empty()) return FALSE;
    *lpMsg = Queue.front();
    // Without PM_REMOVE the message stays in front and the next call returns it again.
    if (wRemoveMsg & PM_REMOVE) Queue.pop_front();
    return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    FakeWin32::Record("TranslateMessage(" + HandleArg(lpMsg->hwnd) + ", " + HexArg(lpMsg->message) + ")");
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    FakeWin32::Record("DispatchMessageA(" + MessageArgs(*lpMsg) + ")");
    // Thread messages have no window and so no procedure to go to.
    WNDPROC Proc = FakeWin32::ClassRegistered() ? FakeWin32::RegisteredClass().lpfnWndProc : nullptr;
    // A null window covers WM_QUIT from PostQuitMessage, which therefore never reaches the
    // procedure.
    if (lpMsg->hwnd == nullptr || Proc == nullptr) return 0;
    return Proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    FakeWin32::Record("DefWindowProcA(" + MessageArgs(MakeMessage(hWnd, Msg, wParam, lParam)) + ")");
    return DefProcResult;
}

void WINAPI PostQuitMessage(int nExitCode)
{
    FakeWin32::Record("PostQuitMessage(" + std::to_string(nExitCode) + ")");
    // Goes behind the messages already waiting, so the loop sees those first.
    FakeWin32::QueueMessage(nullptr, WM_QUIT, static_cast<WPARAM>(nExitCode), 0);
}

}  // extern "C"
