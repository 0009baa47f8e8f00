// The settings side of the emulated Windows: a mode's options come on its
// command line, so there is no registry to keep them and no dialog to set
// them (each says so as Windows would); Sleep; the swap interval, the one
// extension asked for, from the host; a window's style, child or not.

#include <cstring>
#include <ctime>

#include "platform/emulated/emulated_host.h"

namespace {

BOOL WINAPI SetSwapInterval(int Interval) { return HostSetSwapInterval(Interval) ? TRUE : FALSE; }

}  // namespace

extern "C" {

void WINAPI Sleep(DWORD dwMilliseconds)
{
    timespec Left = {static_cast<time_t>(dwMilliseconds / 1000), static_cast<long>(dwMilliseconds % 1000) * 1000000L};
    while (nanosleep(&Left, &Left) != 0) {
    }
}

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

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString)
{
    (void)hDlg, (void)nIDDlgItem, (void)lpString;
    return FALSE;
}

// No dialog of the system's either: the mode's pictures come on its
// command line, or from its settings panel's file choosers.
BOOL WINAPI GetOpenFileNameW(OPENFILENAMEW* lpofn)
{
    (void)lpofn;
    return FALSE;
}

// Our window is a child when it draws into a parent's; a parent's window is
// a child unless the host finds it top-level.
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    if (nIndex != GWL_STYLE || !IsWindow(hWnd)) return 0;
    if (hWnd == EmulatedWindow()) return EmulatedForeignParent() != nullptr ? WS_CHILD : WS_POPUP;
    return HostForeignWindowIsTopLevel(hWnd) ? 0 : WS_CHILD;
}

PROC WINAPI wglGetProcAddress(LPCSTR lpszProc)
{
    if (lpszProc != nullptr && strcmp(lpszProc, "wglSwapIntervalEXT") == 0) {
        return reinterpret_cast<PROC>(reinterpret_cast<void (*)(void)>(SetSwapInterval));
    }
    return nullptr;
}

}  // extern "C"
