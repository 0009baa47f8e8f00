#pragma once

#include <cstdint>

// Reads a BMP picture (1, 4, 8, 16, 24 or 32 bits; palettes, masks, RLE8 and
// RLE4; Windows and OS/2 headers; bottom-up or top-down) into a heap buffer
// of bottom-up RGB rows, each padded to 4 bytes as GL unpacks them. Height
// comes out positive. Pixels stays null on every failure (after a
// "BMP Unit" box); otherwise it is the caller's, to give back with HeapFree
// on the process heap.
void LoadBmp(const char* FileName, int32_t& Width, int32_t& Height, uint8_t*& Pixels);
