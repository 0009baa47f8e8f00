// Length-limited texts for message boxes and the window title.

#include "common/short_text.h"

ShortText MakeShortText(const char* Source)
{
    ShortText Text;
    Text.Length = 0;
    Text.Chars[0] = '\0';
    AppendShortText(Text, Source);
    return Text;
}

void AppendShortText(ShortText& Text, const char* Source)
{
    while (Text.Length < 255 && *Source != '\0') {
        Text.Chars[Text.Length] = *Source;
        Text.Length++;
        Source++;
    }
    Text.Chars[Text.Length] = '\0';
}

ShortText IntToStr(int32_t Value)
{
    // Work on the magnitude unsigned, so the lowest value needs no special case.
    uint32_t Magnitude = Value < 0 ? 0u - static_cast<uint32_t>(Value) : static_cast<uint32_t>(Value);
    char Digits[12];
    int Count = 0;
    do {
        Digits[Count] = static_cast<char>('0' + Magnitude % 10);
        Count++;
        Magnitude /= 10;
    } while (Magnitude != 0);

    ShortText Text;
    Text.Length = 0;
    if (Value < 0) {
        Text.Chars[Text.Length] = '-';
        Text.Length++;
    }
    while (Count > 0) {
        Count--;
        Text.Chars[Text.Length] = Digits[Count];
        Text.Length++;
    }
    Text.Chars[Text.Length] = '\0';
    return Text;
}
