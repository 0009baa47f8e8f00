// The frame rate over the picture, drawn as seven-segment glyphs.

#include "saver/rate_overlay.h"

#include "common/short_text.h"
#include "platform/gl.h"

namespace {

// Segments a to g, bit 0 to bit 6: a top, b upper right, c lower right,
// d bottom, e lower left, f upper left, g middle.
unsigned SegmentsOf(char C)
{
    static const unsigned Digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (C >= '0' && C <= '9') return Digits[C - '0'];
    if (C == 'F') return 0x71;
    if (C == 'P') return 0x73;
    if (C == 'S') return 0x6D;
    if (C == '-') return 0x40;
    return 0;
}

// One glyph, Size pixels high, its lower left corner at X, Y.
void DrawGlyph(unsigned Segments, float X, float Y, float Size)
{
    const float W = Size * 0.5f, H = Size * 0.5f, T = Size * 0.12f;
    // x0, y0, x1, y1 of each segment's bar, in glyph units.
    const float Bars[7][4] = {
        {0, 2 * H - T, W, 2 * H},  // a
        {W - T, H, W, 2 * H},      // b
        {W - T, 0, W, H},          // c
        {0, 0, W, T},              // d
        {0, 0, T, H},              // e
        {0, H, T, 2 * H},          // f
        {0, H - T / 2, W, H + T / 2},  // g
    };
    for (int Bar = 0; Bar < 7; Bar++) {
        if ((Segments & (1u << Bar)) == 0) continue;
        glVertex2f(X + Bars[Bar][0], Y + Bars[Bar][1]);
        glVertex2f(X + Bars[Bar][2], Y + Bars[Bar][1]);
        glVertex2f(X + Bars[Bar][2], Y + Bars[Bar][3]);
        glVertex2f(X + Bars[Bar][0], Y + Bars[Bar][3]);
    }
}

}  // namespace

void DrawRateOverlay(int32_t Rate, int Width, int Height)
{
    if (Width <= 0 || Height <= 0) return;
    ShortText Text = IntToStr(Rate);
    AppendShortText(Text, " FPS");

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, Width, 0, Height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    const float Size = Height < 200 ? 12.0f : 20.0f;
    float X = Size * 0.5f;
    glColor3f(1.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    for (const char* C = Text.Chars; *C != '\0'; C++) {
        DrawGlyph(SegmentsOf(*C), X, Size * 0.5f, Size);
        X += Size * 0.75f;
    }
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
