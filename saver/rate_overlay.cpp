// The frame loop's rate, load and polygon count, and the three lines of
// segment glyphs that show them.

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
    switch (C) {
    case 'F': return 0x71;
    case 'P': return 0x73;
    case 'S': case 's': return 0x6D;
    case 'L': return 0x38;
    case 'o': return 0x5C;
    case 'a': return 0x5F;
    case 'd': return 0x5E;
    case 'l': return 0x30;
    case 'y': return 0x6E;
    case '-': return 0x40;
    default: return 0;
    }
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

void Square(float X0, float Y0, float X1, float Y1)
{
    glVertex2f(X0, Y0);
    glVertex2f(X1, Y0);
    glVertex2f(X1, Y1);
    glVertex2f(X0, Y1);
}

// The marks that are no segments: ':', '.', '%' (two dots and a slant).
void DrawMark(char C, float X, float Y, float Size)
{
    const float W = Size * 0.5f, T = Size * 0.12f;
    if (C == ':') {
        Square(X, Y + Size * 0.2f, X + T, Y + Size * 0.2f + T);
        Square(X, Y + Size * 0.7f, X + T, Y + Size * 0.7f + T);
    } else if (C == '.') {
        Square(X, Y, X + T, Y + T);
    } else if (C == '%') {
        Square(X, Y + Size - 2 * T, X + 2 * T, Y + Size);
        Square(X + W - 2 * T, Y, X + W, Y + 2 * T);
        glVertex2f(X, Y);
        glVertex2f(X + T, Y);
        glVertex2f(X + W, Y + Size);
        glVertex2f(X + W - T, Y + Size);
    }
}

// A narrow mark takes less room than a glyph.
float Advance(char C, float Size) { return C == ':' || C == '.' ? Size * 0.35f : Size * 0.75f; }

void DrawLine(const ShortText& Text, float Y, float Size)
{
    float X = Size * 0.5f;
    for (const char* C = Text.Chars; *C != '\0'; C++) {
        if (*C == ':' || *C == '.' || *C == '%') {
            DrawMark(*C, X, Y, Size);
        } else {
            DrawGlyph(SegmentsOf(*C), X, Y, Size);
        }
        X += Advance(*C, Size);
    }
}

}  // namespace

RateCounter StartRateCount(uint32_t Now) { return RateCounter{Now, 0, 0, RateShown{0, 0, 0}}; }

void CountFrame(RateCounter& Counter, uint32_t Began, uint32_t Ended, int32_t Polygons)
{
    // A second from frame start to frame start: the frames begun in it.
    const uint32_t Span = Began - Counter.Since;
    if (Span >= 1000 && Counter.Frames > 0) {
        Counter.Shown.RateTenths =
            static_cast<int32_t>((static_cast<uint64_t>(Counter.Frames) * 10000u + Span / 2) / Span);
        const uint32_t Load = static_cast<uint32_t>((static_cast<uint64_t>(Counter.Busy) * 100u + Span / 2) / Span);
        Counter.Shown.LoadPercent = static_cast<int32_t>(Load > 100 ? 100 : Load);
        Counter.Since = Began;
        Counter.Frames = 0;
        Counter.Busy = 0;
    }
    Counter.Frames++;
    Counter.Busy += Ended - Began;
    Counter.Shown.Polygons = Polygons;
}

void DrawRateOverlay(const RateShown& Shown, int Width, int Height)
{
    if (Width <= 0 || Height <= 0) return;
    ShortText Rate = MakeShortText("FPS: ");
    AppendShortText(Rate, IntToStr(Shown.RateTenths / 10).Chars);
    AppendShortText(Rate, ".");
    AppendShortText(Rate, IntToStr(Shown.RateTenths % 10).Chars);
    ShortText Load = MakeShortText("Load: ");
    AppendShortText(Load, IntToStr(Shown.LoadPercent).Chars);
    AppendShortText(Load, "%");
    ShortText Polygons = MakeShortText("Polys: ");
    AppendShortText(Polygons, IntToStr(Shown.Polygons).Chars);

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
    glColor3f(1.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    // Top to bottom, the last line where the rate alone used to be.
    DrawLine(Rate, Size * 3.5f, Size);
    DrawLine(Load, Size * 2.0f, Size);
    DrawLine(Polygons, Size * 0.5f, Size);
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
