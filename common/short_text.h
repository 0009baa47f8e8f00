#pragma once

#include <cstdint>

// Message and title texts are at most 255 characters; anything longer is cut.
// Chars is always zero-terminated so it can go straight to the system.
struct ShortText {
    int32_t Length;
    char Chars[256];
};

ShortText MakeShortText(const char* Source);
// Appends Source to Text, cutting the result at 255 characters.
void AppendShortText(ShortText& Text, const char* Source);
// The decimal text of Value: a minus sign for negative values, then the
// digits, no leading zeros.
ShortText IntToStr(int32_t Value);
