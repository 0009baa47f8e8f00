// The screensaver's pictures: the user's own, else the built-in ones.

#include "saver/saver_pictures.h"

#include <cstdio>

#include "platform/win32.h"
#include "saver/wide_text.h"
#ifdef GLIMMERAX_SAVER_BUILTIN_PICTURES
#include "saver/builtin_pictures.h"
#endif

namespace {

bool ReadBoth(Picture& Chrome, Picture& Backdrop)
{
    if (ReadPictureFile("chrome.bmp", Chrome) != nullptr) return false;
    if (ReadPictureFile("background.bmp", Backdrop) == nullptr) return true;
    FreePicture(Chrome);
    return false;
}

// The built-in pictures. A screensaver is started from the system's folder:
// first the program's own is looked in (SetCurrentDirectoryA, as the
// pictures have always been found), then an installed Linux mode's share
// folder, GLIMMERAX_SAVER_PICTURES relative to it; glimmerax.scr alone in
// its folder has copies built into it.
bool ReadBuiltInPictures(Picture& Chrome, Picture& Backdrop)
{
    char Path[1024];
    DWORD Length = GetModuleFileNameA(nullptr, Path, sizeof Path);
    if (Length == 0 || Length >= sizeof Path) return false;
    char* Slash = nullptr;
    for (char* C = Path; *C != '\0'; C++) {
        if (*C == '\\' || *C == '/') Slash = C;
    }
    if (Slash == nullptr) return false;
    Slash[1] = '\0';
    if (SetCurrentDirectoryA(Path) && ReadBoth(Chrome, Backdrop)) return true;
#ifdef GLIMMERAX_SAVER_PICTURES
    char Other[1200];
    snprintf(Other, sizeof Other, "%s%s", Path, GLIMMERAX_SAVER_PICTURES);
    if (SetCurrentDirectoryA(Other) && ReadBoth(Chrome, Backdrop)) return true;
#endif
#ifdef GLIMMERAX_SAVER_BUILTIN_PICTURES
    if (ReadBuiltInPicture("CHROME_BMP", Chrome)) {
        if (ReadBuiltInPicture("BACKGROUND_BMP", Backdrop)) return true;
        FreePicture(Chrome);
    }
#endif
    return false;
}

// The chosen file in place of the built-in picture, when it reads.
void UseChosen(const char* Path, Picture& Shown)
{
    if (Path[0] == '\0') return;
    Picture Chosen = {0, 0, nullptr};
    const char* Problem = ReadChosenPicture(Path, Chosen);
    if (Problem != nullptr) {
        fprintf(stderr, "glimmerax-saver: %s: %s The built-in picture is shown instead.\n", Path, Problem);
        return;
    }
    FreePicture(Shown);
    Shown = Chosen;
}

}  // namespace

const char* ReadChosenPicture(const char* Path, Picture& Out)
{
    WCHAR Wide[SaverPicturePathBytes];
    if (!WideFromUtf8(Path, Wide, SaverPicturePathBytes)) return "The file's name is not well-formed text.";
    return ReadOpenedPicture(CreateFileW(Wide, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr), Out);
}

bool LoadSaverPictures(const SaverOptions& Options, SaverPictures& Pictures)
{
    Pictures = SaverPictures{{0, 0, nullptr}, {0, 0, nullptr}};
    // A chosen path may be relative to where the mode was started: it is
    // read before the built-in pictures change the current folder.
    Picture Chosen[2] = {{0, 0, nullptr}, {0, 0, nullptr}};
    UseChosen(Options.ChromePicture, Chosen[0]);
    UseChosen(Options.BackdropPicture, Chosen[1]);
    if (!ReadBuiltInPictures(Pictures.Chrome, Pictures.Backdrop)) {
        FreePicture(Chosen[0]);
        FreePicture(Chosen[1]);
        return false;
    }
    if (Chosen[0].Pixels != nullptr) {
        FreePicture(Pictures.Chrome);
        Pictures.Chrome = Chosen[0];
    }
    if (Chosen[1].Pixels != nullptr) {
        FreePicture(Pictures.Backdrop);
        Pictures.Backdrop = Chosen[1];
    }
    return true;
}

void FreeSaverPictures(SaverPictures& Pictures)
{
    FreePicture(Pictures.Chrome);
    FreePicture(Pictures.Backdrop);
}
