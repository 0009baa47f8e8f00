#pragma once

#include <cstdint>

#include "texture/picture.h"

// Turns a BMP file into a new, bound, mipmapped texture. A file that cannot
// be loaded ends the process with exit code 1 after a "Loading Textures" box.
bool LoadTexture(const char* FileName, uint32_t& TextureName);

// A decoded picture into a texture: a new one, made as LoadTexture makes
// its own, when TextureName is 0; else the same texture's levels built anew
// from it. Either way it is left bound; the pixels stay the caller's.
void MakePictureTexture(const Picture& Source, uint32_t& TextureName);
