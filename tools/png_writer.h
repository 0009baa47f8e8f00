// png_writer -- PNG files (through libpng), for the render tests, the capture tool and the icon.

#pragma once

#include <cstdint>
#include <string>

// Writes an RGBA picture (rows bottom-up, as GL reads them back) as a
// compressed PNG. False when the file cannot be written.
bool WritePng(const std::string& Path, const uint8_t* Rgba, int Width, int Height);
