// png_writer -- uncompressed PNG files, for the render tests and the capture tool.

#pragma once

#include <cstdint>
#include <string>

// Writes an RGBA picture (rows bottom-up, as GL reads them back) as an
// uncompressed PNG. False when the file cannot be written.
bool WritePng(const std::string& Path, const uint8_t* Rgba, int Width, int Height);
