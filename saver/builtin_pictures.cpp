// The pictures inside glimmerax.scr, put where the renderer reads pictures.

#include "saver/builtin_pictures.h"

#include <cstdio>
#include <cstring>

#include "platform/win32.h"

namespace {

// True when Path holds exactly Length bytes equal to Bytes.
bool HoldsBytes(const char* Path, const unsigned char* Bytes, DWORD Length)
{
    HANDLE File = CreateFileA(Path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE) return false;
    bool Same = GetFileSize(File, nullptr) == Length;
    unsigned char Chunk[4096];
    for (DWORD Done = 0; Same && Done < Length;) {
        DWORD Wanted = Length - Done < sizeof Chunk ? Length - Done : DWORD(sizeof Chunk), Got = 0;
        Same = ReadFile(File, Chunk, Wanted, &Got, nullptr) && Got == Wanted && memcmp(Chunk, Bytes + Done, Got) == 0;
        Done += Got;
    }
    CloseHandle(File);
    return Same;
}

// Writes the resource Name to Folder\File through a file of this process's
// own, then moves it into place, so a preview and a run starting together
// never read half a picture.
bool UnpackPicture(const char* Folder, const char* Name, const char* File)
{
    HRSRC Found = FindResourceA(nullptr, Name, MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL Loaded = Found != nullptr ? LoadResource(nullptr, Found) : nullptr;
    const unsigned char* Bytes = Loaded != nullptr ? static_cast<const unsigned char*>(LockResource(Loaded)) : nullptr;
    DWORD Length = Found != nullptr ? SizeofResource(nullptr, Found) : 0;
    if (Bytes == nullptr || Length == 0) return false;

    char Path[MAX_PATH + 64], Part[MAX_PATH + 96];
    snprintf(Path, sizeof Path, "%s%s", Folder, File);
    if (HoldsBytes(Path, Bytes, Length)) return true;
    snprintf(Part, sizeof Part, "%s.%lu.part", Path, static_cast<unsigned long>(GetCurrentProcessId()));
    HANDLE Out = CreateFileA(Part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Out == INVALID_HANDLE_VALUE) return false;
    DWORD Written = 0;
    bool Whole = WriteFile(Out, Bytes, Length, &Written, nullptr) && Written == Length;
    CloseHandle(Out);
    if (Whole && MoveFileExA(Part, Path, MOVEFILE_REPLACE_EXISTING)) return true;
    DeleteFileA(Part);
    // Another copy of the saver may have put the same bytes there meanwhile.
    return HoldsBytes(Path, Bytes, Length);
}

}  // namespace

bool UnpackBuiltInPictures()
{
    char Folder[MAX_PATH + 32];
    DWORD Length = GetTempPathA(MAX_PATH, Folder);
    if (Length == 0 || Length > MAX_PATH) return false;
    strcat(Folder, "Glimmerax\\");
    if (!CreateDirectoryA(Folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    return UnpackPicture(Folder, "CHROME_BMP", "chrome.bmp") && UnpackPicture(Folder, "BACKGROUND_BMP", "background.bmp") &&
           SetCurrentDirectoryA(Folder);
}
