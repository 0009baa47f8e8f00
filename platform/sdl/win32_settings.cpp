// The settings side of the Win32 slice on Linux: a mode's options come on
// its command line, so there is no registry to keep them and no dialog to
// set them (each says so as Windows would); the frame pacing is SDL's
// delay and swap interval; a host's style is asked of the X server.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

#include "platform/sdl/sdl_slice.h"

namespace {

BOOL WINAPI SetSwapInterval(int Interval) { return SDL_GL_SetSwapInterval(Interval) == 0 ? TRUE : FALSE; }

Display* Connection()
{
    static Display* Server = XOpenDisplay(nullptr);
    return Server;
}

// A window whose parent is the root, or that a window manager manages
// (WM_STATE, set on the clients it frames), is a top-level one.
bool IsTopLevel(Window Id)
{
    Display* Server = Connection();
    if (Server == nullptr) return true;
    Window Root = 0, Parent = 0, *Children = nullptr;
    unsigned Count = 0;
    if (XQueryTree(Server, Id, &Root, &Parent, &Children, &Count) == 0) return true;
    if (Children != nullptr) XFree(Children);
    if (Parent == Root) return true;
    Atom State = XInternAtom(Server, "WM_STATE", True);
    if (State == None) return false;
    Atom Type = None;
    int Format = 0;
    unsigned long Items = 0, After = 0;
    unsigned char* Data = nullptr;
    bool Managed = XGetWindowProperty(Server, Id, State, 0, 2, False, AnyPropertyType, &Type, &Format, &Items, &After,
                                      &Data) == Success &&
                   Type != None;
    if (Data != nullptr) XFree(Data);
    return Managed;
}

}  // namespace

extern "C" {

void WINAPI Sleep(DWORD dwMilliseconds) { SDL_Delay(dwMilliseconds); }

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult)
{
    (void)hKey, (void)lpSubKey, (void)ulOptions, (void)samDesired;
    if (phkResult != nullptr) *phkResult = nullptr;
    return ERROR_FILE_NOT_FOUND;
}

LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                            REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, HKEY* phkResult,
                            LPDWORD lpdwDisposition)
{
    (void)hKey, (void)lpSubKey, (void)Reserved, (void)lpClass, (void)dwOptions, (void)samDesired;
    (void)lpSecurityAttributes, (void)lpdwDisposition;
    if (phkResult != nullptr) *phkResult = nullptr;
    return ERROR_ACCESS_DENIED;
}

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, BYTE* lpData,
                             LPDWORD lpcbData)
{
    (void)hKey, (void)lpValueName, (void)lpReserved, (void)lpType, (void)lpData, (void)lpcbData;
    return ERROR_INVALID_HANDLE;
}

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData)
{
    (void)hKey, (void)lpValueName, (void)Reserved, (void)dwType, (void)lpData, (void)cbData;
    return ERROR_INVALID_HANDLE;
}

LONG WINAPI RegCloseKey(HKEY hKey)
{
    (void)hKey;
    return ERROR_INVALID_HANDLE;
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam)
{
    (void)hInstance, (void)lpTemplateName, (void)hWndParent, (void)lpDialogFunc, (void)dwInitParam;
    return -1;
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult)
{
    (void)hDlg, (void)nResult;
    return FALSE;
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    (void)hDlg, (void)nIDFirstButton, (void)nIDLastButton, (void)nIDCheckButton;
    return FALSE;
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    (void)hDlg, (void)nIDButton, (void)uCheck;
    return FALSE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    (void)hDlg, (void)nIDButton;
    return BST_UNCHECKED;
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    (void)hDlg, (void)nIDDlgItem, (void)uValue, (void)bSigned;
    return FALSE;
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    (void)hDlg, (void)nIDDlgItem, (void)bSigned;
    if (lpTranslated != nullptr) *lpTranslated = FALSE;
    return 0;
}

// Our own windows: one drawing into a host is its child. Others are X
// windows, a child unless top-level.
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    if (nIndex != GWL_STYLE || !IsWindow(hWnd)) return 0;
    SDL_Window* Sdl = SdlWindowOf(hWnd);
    if (Sdl != nullptr) return (SDL_GetWindowFlags(Sdl) & SDL_WINDOW_FOREIGN) != 0 ? WS_CHILD : WS_POPUP;
    return IsTopLevel(static_cast<Window>(reinterpret_cast<uintptr_t>(hWnd))) ? 0 : WS_CHILD;
}

// The one extension the saver asks for: the swap interval, through SDL.
PROC WINAPI wglGetProcAddress(LPCSTR lpszProc)
{
    if (lpszProc != nullptr && strcmp(lpszProc, "wglSwapIntervalEXT") == 0) {
        return reinterpret_cast<PROC>(reinterpret_cast<void (*)(void)>(SetSwapInterval));
    }
    return nullptr;
}

}  // extern "C"
