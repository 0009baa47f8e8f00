#pragma once

#include <cstdint>

// Reads a BMP picture (1, 4, 8, 16, 24 or 32 bits; palettes, masks, RLE8 and
// RLE4; Windows and OS/2 headers; bottom-up or top-down) into a heap buffer
// of bottom-up RGB rows, each padded to 4 bytes as GL unpacks them. Height
// comes out positive. Pixels stays null on every failure (after a
// "BMP Unit" box); otherwise it is the caller's, to give back with HeapFree
// on the process heap.
void LoadBmp(const char* FileName, int32_t& Width, int32_t& Height, uint8_t*& Pixels);

// The same reader over a file already in memory: no box, no file call. Null
// on success (Pixels as above); otherwise the reader's text for the failure
// ("Unsupported bitmap format", "Error reading header", "Error reading
// palette", "Error reading bitmap data" or "Empty picture"), and Pixels null.
const char* DecodeBmp(const uint8_t* Bytes, uint32_t Length, int32_t& Width, int32_t& Height, uint8_t*& Pixels);
