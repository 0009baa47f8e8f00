#pragma once

// Settings side of the fake Win32: a registry of keys and values, a dialog
// whose controls a test script sets and presses while it is open, Sleep,
// the swap interval extension and a window's style.
//
// Lines in FakeWin32::Calls():
//   "RegOpenKeyExA(HKCU\Software\X)"  "RegCreateKeyExA(HKCU\Software\X)"
//   "RegQueryValueExA(Name)"  "RegSetValueExA(Name, 4, 25)"  "RegCloseKey()"
//   "DialogBoxParamA(2003, Window)"  "EndDialog(1)"  "Sleep(16)"
//   "wglGetProcAddress(wglSwapIntervalEXT)"  "wglSwapIntervalEXT(1)"
//   "GetWindowLongA(Parent, -16)"  "GetOpenFileNameW(<owner>)"
// SetDlgItemTextW sets a control's text (ControlText gives it as UTF-8).
// RegOpenKeyExA, RegCreateKeyExA, RegSetValueExA and DialogBoxParamA can be
// made to fail with FakeWin32::FailCall.

#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace FakeWin32 {

// The dialog's handle while it is open.
inline const HWND Dialog = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x70060));

// A value under a key of HKEY_CURRENT_USER ("Software\\Glimmerax\\Saver"),
// the key made if need be.
void SetRegistryValue(const std::string& Key, const std::string& Name, DWORD Type, const std::vector<BYTE>& Data);
void SetRegistryNumber(const std::string& Key, const std::string& Name, DWORD Value);
void RemoveRegistryValue(const std::string& Key, const std::string& Name);
bool RegistryKeyExists(const std::string& Key);
// A REG_DWORD value, or false when there is none of that type.
bool RegistryNumber(const std::string& Key, const std::string& Name, DWORD& Value);
// How many keys are open (opened or made, not yet closed).
int OpenRegistryKeys();

// Runs while the dialog is open, after WM_INITDIALOG: set controls, press
// buttons. A dialog its script does not end returns 0.
void SetDialogScript(std::function<void(HWND Dialog)> Script);
// What a user does to a control: type into an edit box, click a check box
// or radio button (a radio button unchecks the others of its group, given as
// First..Last), press a button (WM_COMMAND to the dialog procedure).
void TypeInto(int Control, const std::string& Text);
void SetChecked(int Control, bool Checked);
void ClickRadio(int First, int Last, int Control);
void PressButton(int Control);
// A control's state as the dialog left it.
std::string ControlText(int Control);
bool IsChecked(int Control);
bool DialogOpen();
// What the system's Open dialog gives next: the chosen file's path, in
// UTF-8; empty (the default): the user cancels.
void SetOpenFileChoice(const std::string& Path);

// What GetWindowLongA(GWL_STYLE) gives (default: Parent is a WS_CHILD,
// every other window top-level).
void SetWindowStyle(HWND Window, LONG Style);
// wglGetProcAddress knows no wglSwapIntervalEXT.
void SetSwapControlMissing(bool Missing);
// Runs inside each Sleep call with its milliseconds, so a test can post a
// message while the loop sleeps.
void OnSleep(std::function<void(DWORD Milliseconds)> Step);

}  // namespace FakeWin32
