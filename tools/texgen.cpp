// Writes the two pictures the demo reads: chrome.bmp, a sphere map of a
// studio sky for the chrome look, and background.bmp, the backdrop.
//
//   texgen OUTPUT_DIR             writes OUTPUT_DIR/chrome.bmp and OUTPUT_DIR/background.bmp
//   texgen --icon ICON_DIR        writes the application icon: glimmerax.ico (16, 32, 48
//                                 and 256 pixels) and glimmerax-48.png, glimmerax-256.png,
//                                 and the installer's pictures glimmerax-header.bmp and
//                                 glimmerax-welcome.bmp
//
// The output is the same byte for byte on every build (tools/texgen_maths.h
// says how), and the build turns off contraction.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/app_icon.h"
#include "tools/backdrop.h"
#include "tools/bmp_writer.h"
#include "tools/chrome_map.h"

int main(int argc, char** argv)
{
    const bool Icon = argc == 3 && strcmp(argv[1], "--icon") == 0;
    if (!Icon && (argc != 2 || strcmp(argv[1], "--icon") == 0)) {
        fprintf(stderr, "usage: texgen OUTPUT_DIR | texgen --icon ICON_DIR\n");
        return 2;
    }
    Texture Chrome = {256, 256, Quantize(MakeChrome(256), 0x5EEDu)};
    if (Icon) return WriteIco(argv[2], Chrome) && WriteHeader(argv[2], Chrome) && WriteWelcome(argv[2], Chrome) ? 0 : 1;

    std::string Directory = argv[1];
    Texture Backdrop = {512, 384, Quantize(MakeBackground(512, 384), 0xBACCu)};
    if (!WriteBmp(Directory + "/chrome.bmp", Chrome.Width, Chrome.Height, Chrome.Rgb)) return 1;
    if (!WriteBmp(Directory + "/background.bmp", Backdrop.Width, Backdrop.Height, Backdrop.Rgb)) return 1;
    return 0;
}
