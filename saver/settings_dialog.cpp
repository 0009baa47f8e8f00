// The screensaver's settings dialog: its controls to and from the options,
// and the dialog procedure that keeps them on OK.

#include "saver/settings_dialog.h"

#include <cstdio>

#include "iso/lattice.h"
#include "saver/picture_rows.h"
#include "saver/settings_ids.h"

namespace {

// The position in this table is the SaverLook value: ShowOptionsInDialog indexes it by look and
// OptionsFromDialog casts the index back, so its order must match the enum.
const int LookButtons[LookCount] = {SAVER_LOOK_CHROME, SAVER_LOOK_SHADED, SAVER_LOOK_FLAT, SAVER_LOOK_WIREFRAME};

// An edit box's number, brought into Low..High; Default if it holds none.
uint32_t NumberIn(HWND Dialog, int Control, uint32_t Low, uint32_t High, uint32_t Default)
{
    BOOL Translated = FALSE;
    // The last FALSE reads the text as unsigned. An empty box leaves Translated false, which tells
    // it apart from a typed 0: that one is raised to Low.
    UINT Value = GetDlgItemInt(Dialog, Control, &Translated, FALSE);
    if (!Translated) return Default;
    if (Value < Low) return Low;
    if (Value > High) return High;
    return Value;
}

// An edit box that holds a whole number from Low to High; else a box that
// says what it takes, so a number is never changed behind the user's back.
bool NumberAccepted(HWND Dialog, int Control, uint32_t Low, uint32_t High, const char* Name)
{
    BOOL Translated = FALSE;
    UINT Value = GetDlgItemInt(Dialog, Control, &Translated, FALSE);
    if (Translated && Value >= Low && Value <= High) return true;
    char Text[160];
    snprintf(Text, sizeof Text, "%s takes a whole number from %u to %u.", Name, static_cast<unsigned>(Low),
             static_cast<unsigned>(High));
    MessageBoxA(Dialog, Text, "Glimmerax", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

}  // namespace

void ShowOptionsInDialog(HWND Dialog, const SaverOptions& Options)
{
    const int Look = Options.Look >= 0 && Options.Look < LookCount ? Options.Look : LookChrome;
    CheckRadioButton(Dialog, SAVER_LOOK_CHROME, SAVER_LOOK_WIREFRAME, LookButtons[Look]);
    SetDlgItemInt(Dialog, SAVER_RESOLUTION, static_cast<UINT>(Options.Resolution), FALSE);
    uint32_t Rate = RateOfFramePeriod(Options.FramePeriod);
    SetDlgItemInt(Dialog, SAVER_MAX_RATE, Rate, FALSE);
    CheckDlgButton(Dialog, SAVER_SHOW_RATE, Options.ShowRate ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Dialog, SAVER_SAME_OPENING, Options.SameOpening ? BST_CHECKED : BST_UNCHECKED);
    ShowPictureRows(Dialog, Options);
}

SaverOptions OptionsFromDialog(HWND Dialog)
{
    SaverOptions Options = DefaultSaverOptions();
    for (int Look = 0; Look < LookCount; Look++) {
        if (IsDlgButtonChecked(Dialog, LookButtons[Look]) == BST_CHECKED) Options.Look = static_cast<SaverLook>(Look);
    }
    Options.Resolution = static_cast<int32_t>(NumberIn(Dialog, SAVER_RESOLUTION, MinGridSize, MaxGridSize,
                                                       DefaultResolution));
    Options.FramePeriod = FramePeriodOfRate(
        NumberIn(Dialog, SAVER_MAX_RATE, MinFrameRateCap, MaxFrameRateCap, RateOfFramePeriod(DefaultFramePeriod)));
    Options.ShowRate = IsDlgButtonChecked(Dialog, SAVER_SHOW_RATE) == BST_CHECKED;
    Options.SameOpening = IsDlgButtonChecked(Dialog, SAVER_SAME_OPENING) == BST_CHECKED;
    KeepPictureRows(Options);
    return Options;
}

INT_PTR CALLBACK SaverSettingsDialogProc(HWND Dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        ShowOptionsInDialog(Dialog, ReadSaverOptions());
        return TRUE;  // the focus to the first control
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // A number out of range keeps the dialog open, with what it takes said.
            if (!NumberAccepted(Dialog, SAVER_RESOLUTION, MinGridSize, MaxGridSize, "The resolution of the lattice") ||
                !NumberAccepted(Dialog, SAVER_MAX_RATE, MinFrameRateCap, MaxFrameRateCap, "Frames a second at most")) {
                return TRUE;
            }
            // The opening pinned keeps its time; the dialog only pins or frees it.
            SaverOptions Chosen = OptionsFromDialog(Dialog);
            Chosen.OpeningTime = ReadSaverOptions().OpeningTime;
            WriteSaverOptions(Chosen);
            EndDialog(Dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(Dialog, IDCANCEL);
            return TRUE;
        }
        return PictureRowCommand(Dialog, LOWORD(wParam)) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

INT_PTR ShowSaverSettings(HWND Owner)
{
    // Modal: returns only once EndDialog has run, with the value given to it.
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(SAVER_SETTINGS_DIALOG), Owner,
                           SaverSettingsDialogProc, 0);
}
