#pragma once

#include <cstdint>

#include "platform/win32.h"

// A user's picture (BMP, PNG or JPEG) as the texture upload takes it:
// bottom-up RGB rows, each padded to 4 bytes, the same layout LoadBmp gives.
struct Picture {
    int32_t Width;
    int32_t Height;
    uint8_t* Pixels;  // from the process heap; the owner gives it back with FreePicture
};

// What a hostile or huge file may cost. A file past LargestPictureFileBytes
// is not read; a picture that declares more than LargestPicturePixels is not
// decoded; the decoder's own working memory stops at LargestDecodeBytes. A
// decoded picture wider or taller than LargestTextureSide is scaled down
// (its shape kept) before it reaches GL.
constexpr uint32_t LargestPictureFileBytes = 64u << 20;
constexpr uint64_t LargestPicturePixels = 40000000u;
constexpr uint64_t LargestDecodeBytes = 384u << 20;
constexpr int32_t LargestTextureSide = 2048;

// Decodes a whole file held in memory, told apart by its first bytes: PNG
// (every colour type and depth, interlaced; transparency over black), JPEG
// (baseline or progressive, colour or grey; turned upright by its EXIF
// orientation), or else a BMP in any form LoadBmp reads. Null on success,
// with Out filled; otherwise one plain sentence saying why, and Out untouched.
const char* DecodePicture(const uint8_t* Bytes, uint32_t Length, Picture& Out);

// Reads FileName (through the Win32 file calls) and decodes it, as above.
const char* ReadPictureFile(const char* FileName, Picture& Out);
// The same for a file already opened for reading (INVALID_HANDLE_VALUE: one
// that could not be); the handle is closed either way.
const char* ReadOpenedPicture(HANDLE File, Picture& Out);

// Gives back a decoded picture's pixels; the picture is empty afterwards.
void FreePicture(Picture& Done);
