// Texture loading: a BMP file, or a decoded picture, into a bound, mipmapped GL texture.

#include "texture/texture.h"

#include "common/short_text.h"
#include "platform/gl.h"
#include "platform/win32.h"
#include "texture/bmp.h"

bool LoadTexture(const char* FileName, uint32_t& TextureName)
{
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr;
    LoadBmp(FileName, Width, Height, Pixels);
    if (Pixels == nullptr) {
        // A missing texture is fatal: the window and context are left to the system.
        ShortText Text = MakeShortText("Unable to load ");
        AppendShortText(Text, FileName);
        MessageBoxA(nullptr, Text.Chars, "Loading Textures", MB_OK);
        ExitProcess(1);
        return false;
    }

    TextureName = 0;
    MakePictureTexture(Picture{Width, Height, Pixels}, TextureName);
    // GL has its own copy now.
    HeapFree(GetProcessHeap(), 0, Pixels);
    return true;
}

void MakePictureTexture(const Picture& Source, uint32_t& TextureName)
{
    if (TextureName == 0) {
        GLuint Name = 0;
        glGenTextures(1, &Name);
        TextureName = Name;
        glBindTexture(GL_TEXTURE_2D, TextureName);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    } else {
        glBindTexture(GL_TEXTURE_2D, TextureName);
    }
    // Rows go up in file order: a bottom-up file needs no flip.
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, Source.Width, Source.Height, GL_RGB, GL_UNSIGNED_BYTE, Source.Pixels);
}
