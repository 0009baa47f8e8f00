#pragma once

// Scripted fake of the Win32 calls for unit tests (Linux, and the cross-built
// suite under Wine). Every fake function records a line in Calls() and can be
// made to fail through FailCall().
//
// The fake is cut along the same areas as the SDL layer in platform/sdl/,
// file for file: window, messages, message box, files, process, saver and settings
// (fake_win32_<area>.cpp beside win32_<area>.cpp), each with a header saying
// what a test can script and read back in that area and which log lines it
// writes. This file is the fake's own core, which the real layer has no need
// of: the call log, failure injection and the reset that clears every area.
// It brings in every area's header, so a test may include it alone.

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/fake_win32_files.h"
#include "tests/support/fake_win32_messagebox.h"
#include "tests/support/fake_win32_messages.h"
#include "tests/support/fake_win32_process.h"
#include "tests/support/fake_win32_saver.h"
#include "tests/support/fake_win32_settings.h"
#include "tests/support/fake_win32_window.h"

namespace FakeWin32 {

// Clears the call log, pending failures and the state of every area.
void Reset();
// Each area registers its own reset here, at static initialisation.
void AddResetHook(void (*Hook)());

// The calls made so far, one line each, e.g. "CreateFileA(chrome.bmp)".
const std::vector<std::string>& Calls();
// The calls to any of the named functions, in order.
std::vector<std::string> CallsNamed(const std::vector<std::string>& Names);
void Record(const std::string& Line);

// The Occurrence-th next call of Function (1 = the very next one) fails in
// the way that function reports failure.
void FailCall(const std::string& Function, int Occurrence = 1);
// Called once by every fake function; true when this call is to fail.
bool ShouldFail(const char* Function);

// How the areas print arguments in their log lines: handles the fake hands
// out by name (Instance, Cursor, Window, DC, RC), null as NULL, any other
// handle in hex; texts as they are, resource identifiers as numbers.
std::string HexArg(unsigned long long Value);
std::string HandleArg(const void* Value);
std::string TextArg(LPCSTR Value);
// Wide texts as UTF-8, and back; a lone surrogate comes out as U+FFFD.
std::string Utf8Of(LPCWSTR Value);
std::u16string WideOf(const std::string& Utf8);

}  // namespace FakeWin32
