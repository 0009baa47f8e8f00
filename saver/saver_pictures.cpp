// The screensaver's pictures: the folder they are read from.

#include "saver/saver_pictures.h"

#include <cstdio>

#include "platform/win32.h"
#ifdef GLIMMERAX_SAVER_BUILTIN_PICTURES
#include "saver/builtin_pictures.h"
#endif

namespace {

bool FileExists(const char* Name)
{
    HANDLE File = CreateFileA(Name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE) return false;
    CloseHandle(File);
    return true;
}

bool PicturesHere() { return FileExists("chrome.bmp") && FileExists("background.bmp"); }

}  // namespace

// The renderer reads its pictures from the current folder, and a
// screensaver is started from the system's: so the current folder becomes
// the program's own. An installed Linux mode finds them through
// GLIMMERAX_SAVER_PICTURES, relative to its own folder; glimmerax.scr alone
// in its folder falls back on the copies built into it.
bool FindSaverPictures()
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
    if (SetCurrentDirectoryA(Path) && PicturesHere()) return true;
#ifdef GLIMMERAX_SAVER_PICTURES
    char Other[1200];
    snprintf(Other, sizeof Other, "%s%s", Path, GLIMMERAX_SAVER_PICTURES);
    if (SetCurrentDirectoryA(Other) && PicturesHere()) return true;
#endif
#ifdef GLIMMERAX_SAVER_BUILTIN_PICTURES
    if (UnpackBuiltInPictures()) return true;
#endif
    return false;
}
