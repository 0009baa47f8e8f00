/*
 * Checks that short texts join, stop at 255 characters and keep Length in step with the stored
 * characters, and that integers convert to plain decimal text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "common/short_text.h"

TEST(ShortText, KeepsShortTextWhole)
{
    ShortText Text = MakeShortText("Error opening \"");
    // The opening part has 15 characters and the file name 10, giving the 25 expected below.
    AppendShortText(Text, "chrome.bmp");
    EXPECT_STREQ(Text.Chars, "Error opening \"chrome.bmp");
    EXPECT_EQ(Text.Length, 25);
}

TEST(ShortText, CutsAt255Characters)
{
    std::string Long(300, 'x');
    ShortText Text = MakeShortText("Unable to load ");
    AppendShortText(Text, Long.c_str());
    EXPECT_EQ(Text.Length, 255);
    // 15 characters are already taken, so 240 of the 300 fit.
    EXPECT_EQ(std::string(Text.Chars), "Unable to load " + std::string(240, 'x'));
    AppendShortText(Text, "more");
    EXPECT_EQ(Text.Length, 255);
}

TEST(IntToStr, GivesSignAndDigitsOnly)
{
    struct Case {
        int32_t Value;
        const char* Text;
    };
    // INT32_MIN is the edge case: its magnitude does not fit in an int32_t.
    const Case Cases[] = {{0, "0"},          {-5, "-5"},          {25, "25"},
                          {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}, {1000, "1000"}};
    for (const Case& Each : Cases) {
        ShortText Text = IntToStr(Each.Value);
        EXPECT_STREQ(Text.Chars, Each.Text);
        EXPECT_EQ(Text.Length, static_cast<int32_t>(std::strlen(Each.Text)));
    }
}
