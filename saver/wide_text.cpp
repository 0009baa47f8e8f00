// UTF-8 to UTF-16 and back, for the screensaver's picture paths.

#include "saver/wide_text.h"

#include <cstdint>

// Converts zero-terminated text one code point at a time between UTF-8 and UTF-16, refusing
// malformed input rather than replacing it. Both directions check room for a whole character plus
// the terminator before writing it, and a failure midway empties Out, so no partial path is left.
bool WideFromUtf8(const char* Text, WCHAR* Out, size_t Room)
{
    if (Room == 0) return false;
    Out[0] = 0;
    const unsigned char* In = reinterpret_cast<const unsigned char*>(Text);
    size_t At = 0;
    while (*In != 0) {
        uint32_t Code = *In;
        int Extra = Code < 0x80 ? 0 : (Code & 0xE0) == 0xC0 ? 1 : (Code & 0xF0) == 0xE0 ? 2 : (Code & 0xF8) == 0xF0 ? 3 : -1;
        if (Extra < 0) return Out[0] = 0, false;
        // Keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three continuation
        // bytes.
        Code &= Extra == 0 ? 0x7F : 0x3F >> Extra;
        for (int I = 1; I <= Extra; I++) {
            // The terminating zero fails this test too, so a sequence cut short never reads past
            // the end.
            if ((In[I] & 0xC0) != 0x80) return Out[0] = 0, false;
            Code = (Code << 6) | (In[I] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        static const uint32_t Least[4] = {0, 0x80, 0x800, 0x10000};
        if (Code < Least[Extra] || (Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF) return Out[0] = 0, false;
        In += Extra + 1;
        size_t Units = Code >= 0x10000 ? 2 : 1;
        if (At + Units + 1 > Room) return Out[0] = 0, false;
        if (Units == 2) {
            Out[At++] = static_cast<WCHAR>(0xD800 + ((Code - 0x10000) >> 10));
            Out[At++] = static_cast<WCHAR>(0xDC00 + ((Code - 0x10000) & 0x3FF));
        } else {
            Out[At++] = static_cast<WCHAR>(Code);
        }
    }
    Out[At] = 0;
    return true;
}

bool Utf8FromWide(const WCHAR* Text, char* Out, size_t Room)
{
    if (Room == 0) return false;
    Out[0] = '\0';
    size_t At = 0;
    for (; *Text != 0; Text++) {
        uint32_t Code = static_cast<uint16_t>(*Text);
        if (Code >= 0xD800 && Code <= 0xDBFF && Text[1] >= 0xDC00 && Text[1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            Code = 0x10000 + ((Code - 0xD800) << 10) + (static_cast<uint16_t>(Text[1]) - 0xDC00);
            Text++;
        } else if (Code >= 0xD800 && Code <= 0xDFFF) {
            return Out[0] = '\0', false;
        }
        int Extra = Code < 0x80 ? 0 : Code < 0x800 ? 1 : Code < 0x10000 ? 2 : 3;
        // Extra + 1 bytes for the character, and one for the terminator.
        if (At + Extra + 2 > Room) return Out[0] = '\0', false;
        static const unsigned char Lead[4] = {0, 0xC0, 0xE0, 0xF0};
        Out[At++] = static_cast<char>(Extra == 0 ? Code : Lead[Extra] | (Code >> (6 * Extra)));
        // ASCII starts at -6 and skips the loop; 0x20AC becomes E2 82 AC.
        for (int Shift = 6 * (Extra - 1); Shift >= 0; Shift -= 6) Out[At++] = static_cast<char>(0x80 | ((Code >> Shift) & 0x3F));
    }
    Out[At] = '\0';
    return true;
}
