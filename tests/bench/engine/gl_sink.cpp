// gl_sink.cpp -- the near-free GL sink of the engine benchmarks

#include "tests/bench/engine/gl_sink.h"

#include <cstring>

#include "platform/gl.h"

namespace {

// One lane per GL function: each call folds its arguments into its own
// function's lane, so that a call never waits on the one before it (a
// vertex follows every normal), and the sink stays off the engine's path.
// 32-bit words, so that the 32-bit build pays no more for its calls than
// the 64-bit one.
struct Lane {
    uint32_t Fold;
    uint32_t Calls;
};

enum { BeginLane, EndLane, ColorLane, NormalLane, VertexLane, Lanes };

Lane Sink[Lanes];

uint32_t Bits(float Value)
{
    uint32_t B;
    std::memcpy(&B, &Value, 4);
    return B;
}

uint32_t Rotate(uint32_t Word, int By) { return (Word << By) | (Word >> (32 - By)); }

// One rotate and one xor per call: order-sensitive within each function.
void Take(int L, uint32_t Word)
{
    Sink[L].Fold = Rotate(Sink[L].Fold, 7) ^ Word;
    Sink[L].Calls++;
}

uint32_t Word3(float a, float b, float c) { return Bits(a) ^ Rotate(Bits(b), 11) ^ Rotate(Bits(c), 22); }

}  // namespace

void GlSink::Reset() { std::memset(Sink, 0, sizeof Sink); }

uint64_t GlSink::Fold()
{
    uint64_t All = 0;
    for (int L = 0; L < Lanes; L++) All = (All << 13 | All >> 51) ^ Sink[L].Fold;
    return All;
}

uint64_t GlSink::CallCount()
{
    uint64_t All = 0;
    for (int L = 0; L < Lanes; L++) All += Sink[L].Calls;
    return All;
}

void APIENTRY glBegin(GLenum mode) { Take(BeginLane, mode); }
void APIENTRY glEnd() { Take(EndLane, 1); }
void APIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) { Take(ColorLane, Word3(r, g, b)); }
void APIENTRY glNormal3fv(const GLfloat* v) { Take(NormalLane, Word3(v[0], v[1], v[2])); }
void APIENTRY glVertex3fv(const GLfloat* v) { Take(VertexLane, Word3(v[0], v[1], v[2])); }
