// PNG files for frames and icons, compressed by libpng.

#include "tools/png_writer.h"

#include <cstring>
#include <png.h>

bool WritePng(const std::string& Path, const uint8_t* Rgba, int Width, int Height)
{
    if (Width <= 0 || Height <= 0) return false;
    png_image Image;
    std::memset(&Image, 0, sizeof Image);
    Image.version = PNG_IMAGE_VERSION;
    Image.width = static_cast<png_uint_32>(Width);
    Image.height = static_cast<png_uint_32>(Height);
    Image.format = PNG_FORMAT_RGBA;
    // A negative stride: the rows come bottom-up, as GL reads them back.
    const png_int_32 Stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(Image));
    const bool Ok = png_image_write_to_file(&Image, Path.c_str(), 0, Rgba, Stride, nullptr) != 0;
    png_image_free(&Image);
    return Ok;
}
