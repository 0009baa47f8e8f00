// The settings dialog's picture rows: the chosen files by name, the
// system's Open dialog, and back to the built-in pictures.

#include "saver/picture_rows.h"

#include <cstdio>
#include <cstring>

#include "saver/saver_pictures.h"
#include "saver/settings_ids.h"
#include "saver/wide_text.h"

namespace {

struct PictureRow {
    int Name;
    int Choose;
    int BuiltIn;
    bool Backdrop;
};

const PictureRow Rows[2] = {
    {SAVER_CHROME_PICTURE_NAME, SAVER_CHROME_PICTURE_CHOOSE, SAVER_CHROME_PICTURE_BUILT_IN, false},
    {SAVER_BACKDROP_PICTURE_NAME, SAVER_BACKDROP_PICTURE_CHOOSE, SAVER_BACKDROP_PICTURE_BUILT_IN, true},
};

// The paths as the rows show them, until OK keeps them.
SaverOptions Shown;

char (&PathOf(const PictureRow& Row))[SaverPicturePathBytes]
{
    return Row.Backdrop ? Shown.BackdropPicture : Shown.ChromePicture;
}

void ShowRow(HWND Dialog, const PictureRow& Row)
{
    const char* Path = PathOf(Row);
    char Text[SaverPicturePathBytes + 160] = "The built-in picture";
    if (Path[0] != '\0') {
        const char* Name = Path;
        for (const char* C = Path; *C != '\0'; C++) {
            if (*C == '\\' || *C == '/') Name = C + 1;
        }
        // Checked each time the dialog opens: a file may have gone since.
        Picture Read = {0, 0, nullptr};
        const char* Problem = ReadChosenPicture(Path, Read);
        FreePicture(Read);
        if (Problem == nullptr) {
            snprintf(Text, sizeof Text, "%s", Name);
        } else {
            snprintf(Text, sizeof Text, "%s: %s The built-in picture is shown.", Name, Problem);
        }
    }
    WCHAR Wide[sizeof Text];
    if (WideFromUtf8(Text, Wide, sizeof Text)) SetDlgItemTextW(Dialog, Row.Name, Wide);
}

void ChooseFile(HWND Dialog, const PictureRow& Row)
{
    // A UTF-16 unit is at most three UTF-8 bytes: every path that fits here fits the options.
    WCHAR File[SaverPicturePathBytes / 3] = {};
    OPENFILENAMEW Open;
    memset(&Open, 0, sizeof Open);
    Open.lStructSize = sizeof Open;
    Open.hwndOwner = Dialog;
    Open.lpstrFilter = WIDE("Pictures (BMP, PNG, JPEG)\0*.bmp;*.png;*.jpg;*.jpeg\0All files\0*.*\0");
    Open.lpstrFile = File;
    Open.nMaxFile = sizeof File / sizeof File[0];
    Open.lpstrTitle = Row.Backdrop ? WIDE("Backdrop picture") : WIDE("Reflection picture");
    Open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    char Path[SaverPicturePathBytes];
    if (GetOpenFileNameW(&Open) && Utf8FromWide(File, Path, sizeof Path)) SetPicturePath(PathOf(Row), Path);
}

}  // namespace

void ShowPictureRows(HWND Dialog, const SaverOptions& Options)
{
    SetPicturePath(Shown.ChromePicture, Options.ChromePicture);
    SetPicturePath(Shown.BackdropPicture, Options.BackdropPicture);
    for (const PictureRow& Row : Rows) ShowRow(Dialog, Row);
}

bool PictureRowCommand(HWND Dialog, int Control)
{
    for (const PictureRow& Row : Rows) {
        if (Control == Row.Choose) {
            ChooseFile(Dialog, Row);
        } else if (Control == Row.BuiltIn) {
            PathOf(Row)[0] = '\0';
        } else {
            continue;
        }
        ShowRow(Dialog, Row);
        return true;
    }
    return false;
}

void KeepPictureRows(SaverOptions& Options)
{
    SetPicturePath(Options.ChromePicture, Shown.ChromePicture);
    SetPicturePath(Options.BackdropPicture, Shown.BackdropPicture);
}
