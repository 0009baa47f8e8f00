// Settings side of the fake Win32: registry, dialog, Sleep, swap interval
// and window style, scripted and logged.

#include "tests/support/fake_win32.h"

#include <cstring>
#include <map>
#include <utility>

using FakeWin32::HandleArg;
using FakeWin32::TextArg;

namespace {

// Stands in for the registry, a modal dialog, the open-file dialog, Sleep, window styles and the
// swap-interval extension. Registry contents live in RegistryKeys under full paths such as
// "HKCU\Software\X", and OpenKeys turns each open handle into such a path. DialogBoxParamA calls
// the real dialog procedure and then the test's DialogScript, which types, clicks and presses
// buttons; both sides share Texts and Checks. EndDialog notes the result that DialogBoxParamA
// returns once the script is done.
struct RegistryValue {
    DWORD Type;
    std::vector<BYTE> Data;
};
std::map<std::string, std::map<std::string, RegistryValue>> RegistryKeys;
std::map<HKEY, std::string> OpenKeys;
// Counts up with each open and is not wound back by a close, so a closed key's handle stays
// invalid until a reset.
uintptr_t NextKey;

std::function<void(HWND)> DialogScript;
DLGPROC DialogProc;
bool Open;
// Kept apart from Open, since a dialog can have its result while its procedure or script is still
// running.
bool Ended;
INT_PTR EndResult;
// Opening or closing a dialog does not clear the control contents; they last until a reset, so a
// test can also read them afterwards.
std::map<int, std::string> Texts;
std::map<int, bool> Checks;

std::map<HWND, LONG> Styles;
bool SwapControlMissing;
std::function<void(DWORD)> SleepStep;
std::string OpenFileChoice;  // UTF-8; empty: the user cancels

void ResetSettingsArea()
{
    RegistryKeys.clear();
    OpenKeys.clear();
    NextKey = 0x80050;
    DialogScript = nullptr;
    DialogProc = nullptr;
    Open = false;
    Ended = false;
    EndResult = 0;
    Texts.clear();
    OpenFileChoice.clear();
    Checks.clear();
    Styles.clear();
    Styles[FakeWin32::Parent] = WS_CHILD;
    SwapControlMissing = false;
    SleepStep = nullptr;
}

const bool HookAdded = (FakeWin32::AddResetHook(ResetSettingsArea), ResetSettingsArea(), true);

// Builds the full path for a root or open key plus a subkey. HKEY_CURRENT_USER with "Software\X"
// gives "HKCU\Software\X", and the handle opened on that with "Sub" gives "HKCU\Software\X\Sub". A
// null or empty subkey names the parent itself. An unknown or closed handle gives an empty string,
// which the callers turn into ERROR_INVALID_HANDLE.
std::string PathOf(HKEY Parent, LPCSTR SubKey)
{
    std::string Base = Parent == HKEY_CURRENT_USER ? "HKCU" : "";
    if (Base.empty()) {
        auto Found = OpenKeys.find(Parent);
        if (Found == OpenKeys.end()) return "";
        Base = Found->second;
    }
    return SubKey != nullptr && *SubKey != '\0' ? Base + "\\" + SubKey : Base;
}

// Two opens of one path get two handles, and each needs its own RegCloseKey before
// OpenRegistryKeys() is back at 0.
HKEY OpenKey(const std::string& Path)
{
    HKEY Key = reinterpret_cast<HKEY>(NextKey++);
    OpenKeys[Key] = Path;
    return Key;
}

// Not exported under its own name; the code under test gets at it through wglGetProcAddress.
BOOL WINAPI FakeSwapInterval(int Interval)
{
    FakeWin32::Record("wglSwapIntervalEXT(" + std::to_string(Interval) + ")");
    return TRUE;
}

}  // namespace

namespace FakeWin32 {

void SetRegistryValue(const std::string& Key, const std::string& Name, DWORD Type, const std::vector<BYTE>& Data)
{
    // Keys come from the tests without the root, so it is put in front here to match what PathOf
    // builds. Indexing makes the key if it is not there yet.
    RegistryKeys["HKCU\\" + Key][Name] = RegistryValue{Type, Data};
}

void SetRegistryNumber(const std::string& Key, const std::string& Name, DWORD Value)
{
    std::vector<BYTE> Data(sizeof Value);
    std::memcpy(Data.data(), &Value, sizeof Value);
    SetRegistryValue(Key, Name, REG_DWORD, Data);
}

void RemoveRegistryValue(const std::string& Key, const std::string& Name) { RegistryKeys["HKCU\\" + Key].erase(Name); }

bool RegistryKeyExists(const std::string& Key) { return RegistryKeys.count("HKCU\\" + Key) != 0; }

bool RegistryNumber(const std::string& Key, const std::string& Name, DWORD& Value)
{
    auto Found = RegistryKeys.find("HKCU\\" + Key);
    if (Found == RegistryKeys.end()) return false;
    auto Named = Found->second.find(Name);
    // The size is checked along with the type, so the copy below cannot read past the data. On
    // false, Value is left as it was.
    if (Named == Found->second.end() || Named->second.Type != REG_DWORD || Named->second.Data.size() != 4) return false;
    std::memcpy(&Value, Named->second.Data.data(), sizeof Value);
    return true;
}

int OpenRegistryKeys() { return static_cast<int>(OpenKeys.size()); }

void SetDialogScript(std::function<void(HWND)> Script) { DialogScript = Script; }
void TypeInto(int Control, const std::string& Text) { Texts[Control] = Text; }
void SetChecked(int Control, bool Checked) { Checks[Control] = Checked; }
// Selects one button of the group and clears the rest: First 10, Last 12 and Control 11 leave just
// 11 checked. A Control outside the range clears the whole group.
void ClickRadio(int First, int Last, int Control)
{
    for (int Id = First; Id <= Last; Id++) Checks[Id] = Id == Control;
}
void PressButton(int Control)
{
    // A click arrives as WM_COMMAND with the control in the low word of wParam; the high word 0 is
    // BN_CLICKED. The call goes straight into the dialog procedure, so its effects are visible
    // when PressButton returns. Without an open dialog nothing happens.
    if (Open && DialogProc != nullptr) DialogProc(Dialog, WM_COMMAND, static_cast<WPARAM>(Control), 0);
}
// The count test keeps a mere query from adding an empty entry to the map.
std::string ControlText(int Control) { return Texts.count(Control) != 0 ? Texts[Control] : ""; }
bool IsChecked(int Control) { return Checks.count(Control) != 0 && Checks[Control]; }
bool DialogOpen() { return Open; }
void SetOpenFileChoice(const std::string& Path) { OpenFileChoice = Path; }

void SetWindowStyle(HWND Window, LONG Style) { Styles[Window] = Style; }
void SetSwapControlMissing(bool Missing) { SwapControlMissing = Missing; }
void OnSleep(std::function<void(DWORD Milliseconds)> Step) { SleepStep = std::move(Step); }

}  // namespace FakeWin32

extern "C" {

void WINAPI Sleep(DWORD dwMilliseconds)
{
    (void)HookAdded;
    FakeWin32::Record("Sleep(" + std::to_string(dwMilliseconds) + ")");
    // Runs on the caller's thread after the line is logged, so a test can change state while the
    // code under test waits. An empty function must not be called, as it would throw.
    if (SleepStep) SleepStep(dwMilliseconds);
}

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult)
{
    (void)ulOptions, (void)samDesired;
    std::string Path = PathOf(hKey, lpSubKey);
    FakeWin32::Record("RegOpenKeyExA(" + Path + ")");
    *phkResult = nullptr;
    // A scripted failure wins over the checks below, so it reads as access denied even for a key
    // that does not exist.
    if (FakeWin32::ShouldFail("RegOpenKeyExA")) return ERROR_ACCESS_DENIED;
    if (Path.empty()) return ERROR_INVALID_HANDLE;
    if (RegistryKeys.count(Path) == 0) return ERROR_FILE_NOT_FOUND;
    *phkResult = OpenKey(Path);
    return ERROR_SUCCESS;
}

LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                            REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, HKEY* phkResult,
                            LPDWORD lpdwDisposition)
{
    (void)Reserved, (void)lpClass, (void)dwOptions, (void)samDesired, (void)lpSecurityAttributes;
    std::string Path = PathOf(hKey, lpSubKey);
    FakeWin32::Record("RegCreateKeyExA(" + Path + ")");
    *phkResult = nullptr;
    if (FakeWin32::ShouldFail("RegCreateKeyExA")) return ERROR_ACCESS_DENIED;
    if (Path.empty()) return ERROR_INVALID_HANDLE;
    // Has to be worked out before the next statement, which inserts the key and would make each
    // one look old.
    const bool Made = RegistryKeys.count(Path) == 0;
    // Indexing alone creates an empty key, or leaves an existing one with its values.
    RegistryKeys[Path];
    if (lpdwDisposition != nullptr) *lpdwDisposition = Made ? 1 : 2;  // REG_CREATED_NEW_KEY, REG_OPENED_EXISTING_KEY
    *phkResult = OpenKey(Path);
    return ERROR_SUCCESS;
}

// As Windows: the type always, the data when it fits, the size needed.
LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, BYTE* lpData,
                             LPDWORD lpcbData)
{
    (void)lpReserved;
    FakeWin32::Record("RegQueryValueExA(" + TextArg(lpValueName) + ")");
    // This local Open is the key's entry in OpenKeys and hides the dialog flag of the same name.
    auto Open = OpenKeys.find(hKey);
    if (Open == OpenKeys.end()) return ERROR_INVALID_HANDLE;
    auto& Values = RegistryKeys[Open->second];
    auto Found = Values.find(lpValueName != nullptr ? lpValueName : "");
    if (Found == Values.end()) return ERROR_FILE_NOT_FOUND;
    if (lpType != nullptr) *lpType = Found->second.Type;
    const DWORD Size = static_cast<DWORD>(Found->second.Data.size());
    // For a 4-byte value and a 2-byte buffer, the caller gets ERROR_MORE_DATA and the size 4, and
    // no data is copied. With a null lpData the test is passed over and the call succeeds, giving
    // just type and size, so a caller can ask first and allocate after.
    if (lpData != nullptr && lpcbData != nullptr && *lpcbData < Size) {
        *lpcbData = Size;
        return ERROR_MORE_DATA;
    }
    if (lpData != nullptr && Size > 0) std::memcpy(lpData, Found->second.Data.data(), Size);
    if (lpcbData != nullptr) *lpcbData = Size;
    return ERROR_SUCCESS;
}

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData)
{
    (void)Reserved;
    std::string Line = "RegSetValueExA(" + TextArg(lpValueName) + ", " + std::to_string(dwType);
    // Just a well-formed number has its value printed: setting Speed to 7 logs
    // "RegSetValueExA(Speed, 4, 7)". Other data shows its type alone.
    if (dwType == REG_DWORD && cbData == 4) {
        DWORD Value = 0;
        std::memcpy(&Value, lpData, 4);
        Line += ", " + std::to_string(Value);
    }
    FakeWin32::Record(Line + ")");
    if (FakeWin32::ShouldFail("RegSetValueExA")) return ERROR_ACCESS_DENIED;
    auto Open = OpenKeys.find(hKey);
    if (Open == OpenKeys.end()) return ERROR_INVALID_HANDLE;
    // Replaces type and data together, and copies the bytes, so the caller's buffer may go away
    // afterwards.
    RegistryKeys[Open->second][lpValueName != nullptr ? lpValueName : ""] =
        RegistryValue{dwType, std::vector<BYTE>(lpData, lpData + cbData)};
    return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY hKey)
{
    FakeWin32::Record("RegCloseKey()");
    // erase gives the number of entries removed, so closing the same handle twice reports
    // ERROR_INVALID_HANDLE the second time.
    return OpenKeys.erase(hKey) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam)
{
    (void)hInstance;
    FakeWin32::Record("DialogBoxParamA(" + TextArg(lpTemplateName) + ", " + HandleArg(hWndParent) + ")");
    // -1 is the failure result of the real function too. The dialog procedure has not been called
    // at this point.
    if (FakeWin32::ShouldFail("DialogBoxParamA")) return -1;
    DialogProc = lpDialogFunc;
    // Set before WM_INITDIALOG is sent, because the procedure may call EndDialog right there, and
    // EndDialog refuses while Open is false.
    Open = true;
    Ended = false;
    EndResult = 0;
    lpDialogFunc(FakeWin32::Dialog, WM_INITDIALOG, 0, dwInitParam);
    // A dialog ended during WM_INITDIALOG never reaches the script, much as a user would never see
    // it.
    if (!Ended && DialogScript) DialogScript(FakeWin32::Dialog);
    Open = false;
    DialogProc = nullptr;
    // A script that returns without ending the dialog gives 0 here, so the call comes back where a
    // real dialog would go on waiting.
    return Ended ? EndResult : 0;
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult)
{
    FakeWin32::Record("EndDialog(" + std::to_string(nResult) + ")");
    if (hDlg != FakeWin32::Dialog || !Open) return FALSE;
    // Ending is just noted: the procedure and the script run on, and Open stays true until
    // DialogBoxParamA finishes. If EndDialog is called again before that, the later result counts.
    Ended = true;
    EndResult = nResult;
    return TRUE;
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    if (hDlg != FakeWin32::Dialog) return FALSE;
    FakeWin32::ClickRadio(nIDFirstButton, nIDLastButton, nIDCheckButton);
    return TRUE;
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    if (hDlg != FakeWin32::Dialog) return FALSE;
    // BST_INDETERMINATE is stored as unchecked, since a control has just two states here.
    Checks[nIDButton] = uCheck == BST_CHECKED;
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    return hDlg == FakeWin32::Dialog && FakeWin32::IsChecked(nIDButton) ? BST_CHECKED : BST_UNCHECKED;
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    if (hDlg != FakeWin32::Dialog) return FALSE;
    // uValue 0xFFFFFFFF becomes "-1" when signed and "4294967295" when not.
    Texts[nIDDlgItem] = bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(uValue);
    return TRUE;
}

// As Windows reads an edit box: blanks, then digits to the end; anything
// else, or a number beyond 32 bits, is not translated.
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    (void)bSigned;
    // Cleared up front, so each early return below reports a failed translation; that flag is what
    // tells a failure from a typed 0.
    if (lpTranslated != nullptr) *lpTranslated = FALSE;
    if (hDlg != FakeWin32::Dialog) return 0;
    std::string Text = FakeWin32::ControlText(nIDDlgItem);
    size_t At = Text.find_first_not_of(' ');
    if (At == std::string::npos) return 0;
    unsigned long long Value = 0;
    for (; At < Text.size(); At++) {
        // Signs and trailing blanks end up here as well: "-5" and "5 " are both refused.
        if (Text[At] < '0' || Text[At] > '9') return 0;
        Value = Value * 10 + static_cast<unsigned>(Text[At] - '0');
        // Checked after each digit, so Value is below 2^32 before it is multiplied by ten and
        // cannot overflow 64 bits. "4294967295" passes; "4294967296" fails on its last digit.
        if (Value > 0xFFFFFFFFull) return 0;
    }
    if (lpTranslated != nullptr) *lpTranslated = TRUE;
    return static_cast<UINT>(Value);
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString)
{
    if (hDlg != FakeWin32::Dialog) return FALSE;
    // Stored as UTF-8, the form in which ControlText() hands it to the test.
    Texts[nIDDlgItem] = FakeWin32::Utf8Of(lpString);
    return TRUE;
}

BOOL WINAPI GetOpenFileNameW(OPENFILENAMEW* lpofn)
{
    FakeWin32::Record("GetOpenFileNameW(" + HandleArg(lpofn != nullptr ? lpofn->hwndOwner : nullptr) + ")");
    if (lpofn == nullptr || lpofn->lpstrFile == nullptr || OpenFileChoice.empty()) return FALSE;
    std::u16string Wide = FakeWin32::WideOf(OpenFileChoice);
    // nMaxFile counts UTF-16 units including the terminator: a path of 4 units needs room for 5.
    // One that does not fit leaves the buffer untouched.
    if (Wide.size() + 1 > lpofn->nMaxFile) return FALSE;
    // The bound is inclusive, so the last round writes the terminating zero.
    for (size_t I = 0; I <= Wide.size(); I++) lpofn->lpstrFile[I] = I < Wide.size() ? Wide[I] : 0;
    return TRUE;
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    FakeWin32::Record("GetWindowLongA(" + HandleArg(hWnd) + ", " + std::to_string(nIndex) + ")");
    // Styles holds nothing but GWL_STYLE values; another index gives 0, as does a window without
    // an entry.
    if (nIndex != GWL_STYLE) return 0;
    auto Found = Styles.find(hWnd);
    return Found != Styles.end() ? Found->second : 0;
}

PROC WINAPI wglGetProcAddress(LPCSTR lpszProc)
{
    FakeWin32::Record("wglGetProcAddress(" + TextArg(lpszProc) + ")");
    // The null test has to come before strcmp. A null result is how a driver without the extension
    // answers, which SetSwapControlMissing(true) imitates.
    if (SwapControlMissing || lpszProc == nullptr || std::strcmp(lpszProc, "wglSwapIntervalEXT") != 0) return nullptr;
    // The step through void (*)(void) is the usual way to keep GCC from warning about a cast
    // between unlike function types.
    return reinterpret_cast<PROC>(reinterpret_cast<void (*)(void)>(FakeSwapInterval));
}

}  // extern "C"
