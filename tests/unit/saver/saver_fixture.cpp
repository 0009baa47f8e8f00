// Shared set-up of the saver's unit tests, and the few GL calls beyond the
// program's that the saver makes (the rate overlay, the test snapshot),
// which the recorder does not log.

#include "tests/unit/saver/saver_fixture.h"

#include "common/shared_state.h"
#include "platform/gl.h"
#include "saver/saver_window.h"
#include "tests/support/bmp_file.h"
#include "tests/support/gl_recorder.h"

namespace {
int FlatVertices;
}

int FlatVertexCount() { return FlatVertices; }
void ResetFlatVertexCount() { FlatVertices = 0; }

extern "C" {
void APIENTRY glPushAttrib(GLbitfield) {}
void APIENTRY glPopAttrib(void) {}
void APIENTRY glPushMatrix(void) {}
void APIENTRY glPopMatrix(void) {}
void APIENTRY glOrtho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void APIENTRY glVertex2f(GLfloat, GLfloat) { FlatVertices++; }
void APIENTRY glPixelStorei(GLenum, GLint) {}
void APIENTRY glReadBuffer(GLenum) {}
void APIENTRY glReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*) {}
}

void SaverTest::SetUp()
{
    FakeWin32::Reset();
    GlRecorder::Reset(GlRecorderMode::Off);
    SaverWindow = nullptr;
    SaverDeviceContext = nullptr;
    SaverRenderContext = nullptr;
    ElapsedTime = 0;
    FakeWin32::AddFile("chrome.bmp", SmallBmp());
    FakeWin32::AddFile("background.bmp", SmallBmp());
}

const SaverPictures& TestPictures()
{
    static uint8_t Pixels[4 * 2 * 3] = {};
    static const SaverPictures Pictures = {{4, 2, Pixels}, {4, 2, Pixels}};
    return Pictures;
}

int QuitRequests() { return static_cast<int>(FakeWin32::CallsNamed({"PostQuitMessage"}).size()); }

LPARAM MousePosition(int X, int Y)
{
    return static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(Y)) << 16) | static_cast<WORD>(X));
}
