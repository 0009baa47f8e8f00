#pragma once

#include <cstdint>

// Turns a BMP file into a new, bound, mipmapped texture. A file that cannot
// be loaded ends the process with exit code 1 after a "Loading Textures" box.
bool LoadTexture(const char* FileName, uint32_t& TextureName);
