#pragma once

// The settings dialog's rows for the two pictures: each shows the chosen
// file by name (or the built-in picture, and why, when the chosen file no
// longer reads), opens the system's Open dialog, and goes back to the
// built-in picture. The rows hold the choice until the dialog keeps it.

#include "platform/win32.h"
#include "saver/saver_options.h"

void ShowPictureRows(HWND Dialog, const SaverOptions& Options);
// A press of one of the rows' buttons; false for any other control.
bool PictureRowCommand(HWND Dialog, int Control);
// The rows' choice into Options.
void KeepPictureRows(SaverOptions& Options);
