#pragma once

// The chrome look's sphere map: a studio sky with softboxes, strips and
// spots over a dark ground, as the surface's normals reflect it.

#include "tools/texgen_picture.h"

// Size x Size, 6 x 6 samples a texel.
Image MakeChrome(int Size);
