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
