#pragma once

// glimmerax.scr /c: the settings dialog, from the .scr's dialog resource,
// showing the options kept for this user; OK keeps the new ones, Cancel
// keeps the old.

#include "platform/win32.h"
#include "saver/saver_options.h"

// The dialog, owned by Owner (null: none). IDOK or IDCANCEL; -1 when the
// dialog could not be made.
INT_PTR ShowSaverSettings(HWND Owner);

// The controls set from Options, and Options read back from the controls
// (a number out of range is brought to its nearest bound; one that is not
// a number is its default). OK takes neither: it says what the box takes
// and keeps the dialog open.
void ShowOptionsInDialog(HWND Dialog, const SaverOptions& Options);
SaverOptions OptionsFromDialog(HWND Dialog);

INT_PTR CALLBACK SaverSettingsDialogProc(HWND Dialog, UINT message, WPARAM wParam, LPARAM lParam);
