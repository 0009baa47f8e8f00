#include <gtest/gtest.h>

#include <string>

#include "common/short_text.h"

TEST(ShortText, KeepsShortTextWhole)
{
    ShortText Text = MakeShortText("Error opening \"");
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
    EXPECT_EQ(std::string(Text.Chars), "Unable to load " + std::string(240, 'x'));
    AppendShortText(Text, "more");
    EXPECT_EQ(Text.Length, 255);
}
