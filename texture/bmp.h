#pragma once

#include <cstdint>

// Reads an uncompressed 24-bit bottom-up BMP into a heap buffer of RGB bytes.
// Pixels stays null on every failure (after a "BMP Unit" box); otherwise it
// is the caller's, to give back with HeapFree on the process heap.
void LoadBmp(const char* FileName, int32_t& Width, int32_t& Height, uint8_t*& Pixels);
