#pragma once

// The application icon, two merged chrome blobs, and the Windows
// installer's pictures made of it over the backdrop.

#include <string>

#include "tools/texgen_picture.h"

// Directory/glimmerax.ico (16, 32, 48 and 256 pixels), glimmerax-48.png and
// glimmerax-256.png. False when a file cannot be written.
bool WriteIco(const std::string& Directory, const Texture& Chrome);
// Directory/glimmerax-header.bmp, the installer's header strip.
bool WriteHeader(const std::string& Directory, const Texture& Chrome);
// Directory/glimmerax-welcome.bmp, its welcome and finish pages.
bool WriteWelcome(const std::string& Directory, const Texture& Chrome);
