#pragma once

// The backdrop behind the blobs (background.bmp): a dusky gradient with a
// halo, falling shafts of light, slow clouds and a vignette.

#include "tools/texgen_picture.h"

Image MakeBackground(int Width, int Height);
