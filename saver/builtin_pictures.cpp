// The pictures inside glimmerax.scr, read from its own bytes in memory.

#include "saver/builtin_pictures.h"

#include "platform/win32.h"

bool ReadBuiltInPicture(const char* Name, Picture& Out)
{
    HRSRC Found = FindResourceA(nullptr, Name, MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL Loaded = Found != nullptr ? LoadResource(nullptr, Found) : nullptr;
    const uint8_t* Bytes = Loaded != nullptr ? static_cast<const uint8_t*>(LockResource(Loaded)) : nullptr;
    DWORD Length = Found != nullptr ? SizeofResource(nullptr, Found) : 0;
    return Bytes != nullptr && Length != 0 && DecodePicture(Bytes, Length, Out) == nullptr;
}
