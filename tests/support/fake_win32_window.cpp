// Window side of the fake Win32: the class, display modes, cursor, window,
// device context, pixel formats, WGL and the title, each call logged.

#include "tests/support/fake_win32.h"

#include <cstdio>
#include <cstring>

using FakeWin32::HandleArg;
using FakeWin32::HexArg;
using FakeWin32::TextArg;

namespace {

// Stands in for the Win32 windowing and WGL entry points without touching a real display. A call
// is written to the shared log through FakeWin32::Record; where failure can be scripted,
// ShouldFail is asked next, and otherwise a fixed handle or success value comes back. What the
// caller hands over is kept in the variables below, which the FakeWin32 accessors give to a test.
// ResetWindowArea returns those variables to their starting values and runs as a reset hook, so
// one test's calls do not show up in the next.
bool Registered;
WNDCLASSA Class;
// Storage that Class.lpszClassName points to after a registration. It holds 255 characters and the
// terminator; snprintf cuts a longer name.
char ClassNameCopy[256];
DEVMODEA DisplayMode;
PIXELFORMATDESCRIPTOR ChooseRequest;
PIXELFORMATDESCRIPTOR SetRequest;
std::string Title;
int CursorCount;
LONG DisplayChangeResult;
std::function<void(int)> SwapStep;
// Counts calls, not successes: a SwapBuffers made to fail still raises it.
int SwapCount;

// Clearing Class also leaves its lpszClassName null until the next RegisterClassA. Dropping
// SwapStep matters as much as the records, since a step left behind would run in a later test with
// captures that may be gone.
void ResetWindowArea()
{
    Registered = false;
    std::memset(&Class, 0, sizeof Class);
    ClassNameCopy[0] = '\0';
    std::memset(&DisplayMode, 0, sizeof DisplayMode);
    std::memset(&ChooseRequest, 0, sizeof ChooseRequest);
    std::memset(&SetRequest, 0, sizeof SetRequest);
    Title.clear();
    CursorCount = 0;
    DisplayChangeResult = DISP_CHANGE_SUCCESSFUL;
    SwapStep = nullptr;
    SwapCount = 0;
}

// The comma expression runs during static initialisation: it adds the hook, resets once, and
// yields true just to give the variable a value. It has to stay below the variables above, because
// objects in one file are initialised in order of definition and the reset uses Title and
// SwapStep.
const bool HookAdded = (FakeWin32::AddResetHook(ResetWindowArea), ResetWindowArea(), true);

std::string Bool(BOOL Value) { return Value ? "TRUE" : "FALSE"; }

}  // namespace

namespace FakeWin32 {

bool ClassRegistered() { return Registered; }
// This and the three accessors below return references to the live records, so a later call or a
// reset changes what a held reference shows. Copy the record to compare two calls.
const WNDCLASSA& RegisteredClass() { return Class; }
const DEVMODEA& RequestedDisplayMode() { return DisplayMode; }
const PIXELFORMATDESCRIPTOR& ChosenFormatRequest() { return ChooseRequest; }
const PIXELFORMATDESCRIPTOR& SetFormatRequest() { return SetRequest; }
std::string WindowTitle() { return Title; }
int CursorDisplayCount() { return CursorCount; }
void SetDisplayChangeResult(LONG Result) { DisplayChangeResult = Result; }

// An empty function turns the step off, as SwapBuffers tests it before calling.
void OnSwapBuffers(std::function<void(int Frame)> Step) { SwapStep = std::move(Step); }

}  // namespace FakeWin32

extern "C" {

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    FakeWin32::Record("LoadCursorA(" + HandleArg(hInstance) + ", " + TextArg(lpCursorName) + ")");
    if (FakeWin32::ShouldFail("LoadCursorA")) return nullptr;
    return FakeWin32::Cursor;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    FakeWin32::Record("RegisterClassA(" + TextArg(lpWndClass->lpszClassName) + ")");
    // The record is taken before the failure check, so a test can inspect a registration that was
    // refused; Registered alone tells whether it succeeded.
    Class = *lpWndClass;
    // Keep the name: the caller's text need not outlive the call.
    std::snprintf(ClassNameCopy, sizeof ClassNameCopy, "%s", TextArg(lpWndClass->lpszClassName).c_str());
    Class.lpszClassName = ClassNameCopy;
    if (FakeWin32::ShouldFail("RegisterClassA")) return 0;
    Registered = true;
    return FakeWin32::ClassAtom;
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance)
{
    FakeWin32::Record("UnregisterClassA(" + TextArg(lpClassName) + ", " + HandleArg(hInstance) + ")");
    if (FakeWin32::ShouldFail("UnregisterClassA")) return FALSE;
    // Just the flag is cleared. RegisteredClass() goes on giving the last record, so a test can
    // still read it after shutdown.
    Registered = false;
    return TRUE;
}

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* lpDevMode, DWORD dwFlags)
{
    // In Win32 a null mode means going back to the default display mode. DisplayMode is left alone
    // here, so the mode last asked for stays readable after the program restores the desktop.
    if (lpDevMode == nullptr) {
        FakeWin32::Record("ChangeDisplaySettingsA(NULL, " + std::to_string(dwFlags) + ")");
    } else {
        DisplayMode = *lpDevMode;
        FakeWin32::Record("ChangeDisplaySettingsA(" + std::to_string(lpDevMode->dmPelsWidth) + "x" +
                          std::to_string(lpDevMode->dmPelsHeight) + "x" + std::to_string(lpDevMode->dmBitsPerPel) +
                          ", " + std::to_string(dwFlags) + ")");
    }
    // A scripted failure wins over the value from SetDisplayChangeResult, which serves for results
    // other than DISP_CHANGE_FAILED.
    if (FakeWin32::ShouldFail("ChangeDisplaySettingsA")) return DISP_CHANGE_FAILED;
    return DisplayChangeResult;
}

int WINAPI ShowCursor(BOOL bShow)
{
    FakeWin32::Record("ShowCursor(" + Bool(bShow) + ")");
    // A counter, not a flag, as in Win32: from 0, ShowCursor(FALSE) returns -1 and a matching TRUE
    // brings it back to 0. Unbalanced calls therefore show up in CursorDisplayCount().
    CursorCount += bShow ? 1 : -1;
    return CursorCount;
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam)
{
    FakeWin32::Record("CreateWindowExA(" + HexArg(dwExStyle) + ", " + TextArg(lpClassName) + ", " +
                      TextArg(lpWindowName) + ", " + HexArg(dwStyle) + ", " + std::to_string(X) + ", " +
                      std::to_string(Y) + ", " + std::to_string(nWidth) + ", " + std::to_string(nHeight) + ", " +
                      HandleArg(hWndParent) + ", " + HandleArg(hMenu) + ", " + HandleArg(hInstance) + ", " +
                      HandleArg(lpParam) + ")");
    if (FakeWin32::ShouldFail("CreateWindowExA")) return nullptr;
    // Set after the failure check, so a failed creation leaves the earlier title, as a failed
    // SetWindowTextA does.
    Title = TextArg(lpWindowName);
    return FakeWin32::Window;
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    FakeWin32::Record("DestroyWindow(" + HandleArg(hWnd) + ")");
    if (FakeWin32::ShouldFail("DestroyWindow")) return FALSE;
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd)
{
    FakeWin32::Record("GetDC(" + HandleArg(hWnd) + ")");
    if (FakeWin32::ShouldFail("GetDC")) return nullptr;
    return FakeWin32::DC;
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC)
{
    FakeWin32::Record("ReleaseDC(" + HandleArg(hWnd) + ", " + HandleArg(hDC) + ")");
    if (FakeWin32::ShouldFail("ReleaseDC")) return 0;
    return 1;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    FakeWin32::Record("ShowWindow(" + HandleArg(hWnd) + ", " + std::to_string(nCmdShow) + ")");
    return FALSE;  // the window was hidden before
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    FakeWin32::Record("SetForegroundWindow(" + HandleArg(hWnd) + ")");
    return FakeWin32::ShouldFail("SetForegroundWindow") ? FALSE : TRUE;
}

HWND WINAPI SetFocus(HWND hWnd)
{
    FakeWin32::Record("SetFocus(" + HandleArg(hWnd) + ")");
    return nullptr;  // no window had the focus
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    FakeWin32::Record("SetWindowTextA(" + HandleArg(hWnd) + ", " + TextArg(lpString) + ")");
    if (FakeWin32::ShouldFail("SetWindowTextA")) return FALSE;
    Title = TextArg(lpString);
    return TRUE;
}

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd)
{
    FakeWin32::Record("ChoosePixelFormat(" + HandleArg(hdc) + ")");
    // Copied before the failure check, so the request can be examined even when no format is
    // granted. SetPixelFormat does the same with its own record, which lets a test compare the
    // two. ppfd must not be null.
    ChooseRequest = *ppfd;
    if (FakeWin32::ShouldFail("ChoosePixelFormat")) return 0;
    return FakeWin32::PixelFormatIndex;
}

BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* ppfd)
{
    FakeWin32::Record("SetPixelFormat(" + HandleArg(hdc) + ", " + std::to_string(format) + ")");
    SetRequest = *ppfd;
    if (FakeWin32::ShouldFail("SetPixelFormat")) return FALSE;
    return TRUE;
}

BOOL WINAPI SwapBuffers(HDC hdc)
{
    FakeWin32::Record("SwapBuffers(" + HandleArg(hdc) + ")");
    // The result is settled before the step runs, so a failure the step arranges affects a later
    // swap, not this one. The step comes last and finds this call already logged; on the third
    // call it receives 3.
    BOOL Result = FakeWin32::ShouldFail("SwapBuffers") ? FALSE : TRUE;
    SwapCount++;
    if (SwapStep) SwapStep(SwapCount);
    return Result;
}

HGLRC WINAPI wglCreateContext(HDC hdc)
{
    FakeWin32::Record("wglCreateContext(" + HandleArg(hdc) + ")");
    if (FakeWin32::ShouldFail("wglCreateContext")) return nullptr;
    return FakeWin32::RC;
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    FakeWin32::Record("wglMakeCurrent(" + HandleArg(hdc) + ", " + HandleArg(hglrc) + ")");
    if (FakeWin32::ShouldFail("wglMakeCurrent")) return FALSE;
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc)
{
    FakeWin32::Record("wglDeleteContext(" + HandleArg(hglrc) + ")");
    if (FakeWin32::ShouldFail("wglDeleteContext")) return FALSE;
    return TRUE;
}

}  // extern "C"
