// The settings side of the Win32 slice in the browser, which builds no
// saver: no registry and no dialogs (each says so as Windows would), no
// sleeping on the page's one thread (the page paces its frames itself),
// no extensions, and the canvas is no one's child.

#include "platform/web/web_slice.h"

extern "C" {

// Returns at once and lets no browser work run, so a loop that counts on Sleep alone to pass the
// time spins here.
void WINAPI Sleep(DWORD dwMilliseconds) { (void)dwMilliseconds; }

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult)
{
    (void)hKey, (void)lpSubKey, (void)ulOptions, (void)samDesired;
    // The out handle is nulled so a caller that ignores the result holds null rather than an
    // uninitialised value.
    if (phkResult != nullptr) *phkResult = nullptr;
    return ERROR_FILE_NOT_FOUND;
}

// Creating fails with a different code from opening: an absent key is an ordinary state that
// callers may answer with defaults, while a refused creation means nothing can be stored.
LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                            REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, HKEY* phkResult,
                            LPDWORD lpdwDisposition)
{
    (void)hKey, (void)lpSubKey, (void)Reserved, (void)lpClass, (void)dwOptions, (void)samDesired;
    (void)lpSecurityAttributes, (void)lpdwDisposition;
    if (phkResult != nullptr) *phkResult = nullptr;
    return ERROR_ACCESS_DENIED;
}

// Neither open nor create above hands out a key, so no handle can be valid here. The type, data
// and size outputs stay untouched; read them only after checking for ERROR_SUCCESS.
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

// Returns -1, the documented failure value, without ever calling lpDialogFunc. A dialog's own
// results come from EndDialog, so callers must keep -1 apart from them.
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

// Zero is also a legitimate field value, so only the lpTranslated flag tells failure from a real
// 0. The pointer is optional.
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    (void)hDlg, (void)nIDDlgItem, (void)bSigned;
    if (lpTranslated != nullptr) *lpTranslated = FALSE;
    return 0;
}

// A zero style has no bits set, so a test for WS_CHILD comes out false.
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    (void)hWnd, (void)nIndex;
    return 0;
}

// Null means the extension is absent; callers must test the pointer before calling through it.
PROC WINAPI wglGetProcAddress(LPCSTR lpszProc)
{
    (void)lpszProc;
    return nullptr;
}

}  // extern "C"
