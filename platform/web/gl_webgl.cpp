// The GL layer's backend on the page's WebGL 1 context: one shader that
// takes the layer's clip-space vertices and applies the texture
// environment, one stream buffer for the batches, and the GL 1.1 calls
// that WebGL has as they are (clear, depth test, viewport, textures).
// A browser may take the context away (a GPU reset, a phone putting the
// tab aside); what lives on the GPU is kept here too, so that a restored
// context gets it all back and the program never notices.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/gl_layer.h"
#include "platform/web/web_host.h"

// WebGL's own entry points, which emscripten also exports under these
// names; the plain gl* names are the layer's.
extern "C" {
void emscripten_glActiveTexture(GLenum texture);
void emscripten_glAttachShader(GLuint program, GLuint shader);
void emscripten_glBindAttribLocation(GLuint program, GLuint index, const char* name);
void emscripten_glBindBuffer(GLenum target, GLuint buffer);
void emscripten_glBindTexture(GLenum target, GLuint texture);
void emscripten_glBufferData(GLenum target, ptrdiff_t size, const void* data, GLenum usage);
void emscripten_glClear(GLbitfield mask);
void emscripten_glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void emscripten_glCompileShader(GLuint shader);
GLuint emscripten_glCreateProgram(void);
GLuint emscripten_glCreateShader(GLenum type);
void emscripten_glDeleteBuffers(GLsizei n, const GLuint* buffers);
void emscripten_glDeleteProgram(GLuint program);
void emscripten_glDeleteShader(GLuint shader);
void emscripten_glDepthFunc(GLenum func);
void emscripten_glDisable(GLenum cap);
void emscripten_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void emscripten_glEnable(GLenum cap);
void emscripten_glEnableVertexAttribArray(GLuint index);
void emscripten_glGenBuffers(GLsizei n, GLuint* buffers);
void emscripten_glGenTextures(GLsizei n, GLuint* textures);
void emscripten_glGetProgramiv(GLuint program, GLenum pname, GLint* params);
void emscripten_glGetShaderiv(GLuint shader, GLenum pname, GLint* params);
GLint emscripten_glGetUniformLocation(GLuint program, const char* name);
void emscripten_glLinkProgram(GLuint program);
void emscripten_glPixelStorei(GLenum pname, GLint param);
void emscripten_glShaderSource(GLuint shader, GLsizei count, const char* const* string, const GLint* length);
void emscripten_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels);
void emscripten_glTexParameteri(GLenum target, GLenum pname, GLint param);
void emscripten_glUniform1i(GLint location, GLint v0);
void emscripten_glUseProgram(GLuint program);
void emscripten_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                      const void* pointer);
void emscripten_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
}

namespace {

constexpr GLenum ArrayBuffer = 0x8892;      // GL_ARRAY_BUFFER
constexpr GLenum StreamDraw = 0x88E0;       // GL_STREAM_DRAW
constexpr GLenum VertexShader = 0x8B31;     // GL_VERTEX_SHADER
constexpr GLenum FragmentShader = 0x8B30;   // GL_FRAGMENT_SHADER
constexpr GLenum CompileStatus = 0x8B81;    // GL_COMPILE_STATUS
constexpr GLenum LinkStatus = 0x8B82;       // GL_LINK_STATUS

const char* const VertexSource = R"(
attribute vec4 Clip;
attribute vec4 Color;
attribute vec2 TexCoord;
varying vec4 FragmentColor;
varying vec2 FragmentTexCoord;
void main()
{
    FragmentColor = Color;
    FragmentTexCoord = TexCoord;
    gl_Position = Clip;
}
)";

// Texturing: 0 off, 1 GL_MODULATE, 2 GL_REPLACE, 3 GL_DECAL, for RGB textures.
const char* const FragmentSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform int Texturing;
uniform sampler2D Texture;
varying vec4 FragmentColor;
varying vec2 FragmentTexCoord;
void main()
{
    if (Texturing == 0) {
        gl_FragColor = FragmentColor;
    } else {
        vec4 Texel = texture2D(Texture, FragmentTexCoord);
        if (Texturing == 1) {
            gl_FragColor = vec4(Texel.rgb * FragmentColor.rgb, FragmentColor.a);
        } else {
            gl_FragColor = vec4(Texel.rgb, FragmentColor.a);
        }
    }
}
)";

GLuint Program;
GLuint Buffer;
GLint TexturingLocation;

// The program's texture names are ours, so that they stay valid across a
// lost context; each maps to the WebGL texture that stands for it now.
struct TextureLevel {
    int32_t Width, Height;
    std::vector<uint8_t> Rgb;
};
struct TextureRecord {
    GLuint Live;
    GLenum ParameterNames[8];
    GLint ParameterValues[8];
    int32_t ParameterCount;
    std::vector<TextureLevel> Levels;
};
constexpr int32_t MaxTextures = 16;
TextureRecord Textures[MaxTextures];
int32_t TextureCount;
GLuint BoundTexture;  // the program's name, 0 for none

// The rest of the context's state that the program sets directly.
struct ContextState {
    GLfloat ClearColor[4];
    GLenum DepthFunc;
    bool DepthTest;
    GLint Viewport[4];
    bool ViewportSet;
};
ContextState Kept = {{0, 0, 0, 0}, GL_LESS, false, {0, 0, 0, 0}, false};
bool ContextLost;
bool CallbacksSet;

TextureRecord* RecordOf(GLuint Name)
{
    return Name >= 1 && Name <= static_cast<GLuint>(TextureCount) ? &Textures[Name - 1] : nullptr;
}

// What the page shows while the picture is away and once it is back.
EM_JS(void, WebPictureLost, (), {
    if (typeof Module['onPictureLost'] === 'function') Module['onPictureLost']();
});
EM_JS(void, WebPictureRestored, (), {
    if (typeof Module['onPictureRestored'] === 'function') Module['onPictureRestored']();
});

// A lost context takes every object made on it along; emscripten's tables
// still hold them under their names. This backend is the one that makes
// GL objects, and it makes them all again: the tables start empty, their
// names from 1, so nothing piles up however often the context comes back.
EM_JS(void, WebForgetLostObjects, (), {
    ['buffers', 'programs', 'framebuffers', 'renderbuffers', 'textures', 'shaders', 'vaos', 'queries'].forEach(function(Name) {
        if (GL[Name]) GL[Name].length = 0;
    });
    GL.counter = Math.max(1, GL.contexts.length);
});

// Every question put to WebGL stops the page until the GPU has done all it
// was asked before; a start that asks at once how its shaders went waits on
// the GPU's own start too (on a software GPU, a quarter of a second behind
// the page's first pictures). So the shaders are handed over whole and the
// page runs on until the next display frame, which the browser gives once
// its compositor, and with it the GPU, has caught up; then the answers are
// asked for.
EM_ASYNC_JS(void, WebYieldUntilNextFrame, (), {
    await new Promise(function(Resume) { requestAnimationFrame(function() { Resume(); }); });
});

GLuint Compile(GLenum Type, const char* Source)
{
    GLuint Shader = emscripten_glCreateShader(Type);
    emscripten_glShaderSource(Shader, 1, &Source, nullptr);
    emscripten_glCompileShader(Shader);
    return Shader;
}

bool Compiled(GLuint Shader)
{
    GLint Ok = 0;
    emscripten_glGetShaderiv(Shader, CompileStatus, &Ok);
    return Ok != 0;
}

// A restored context is rebuilt inside the browser's event, where nothing
// can wait; the page holds the picture until it is back anyway.
bool BuildProgram(bool WaitForGpu)
{
    GLuint Vertex = Compile(VertexShader, VertexSource);
    GLuint Fragment = Compile(FragmentShader, FragmentSource);
    Program = emscripten_glCreateProgram();
    emscripten_glAttachShader(Program, Vertex);
    emscripten_glAttachShader(Program, Fragment);
    emscripten_glBindAttribLocation(Program, 0, "Clip");
    emscripten_glBindAttribLocation(Program, 1, "Color");
    emscripten_glBindAttribLocation(Program, 2, "TexCoord");
    emscripten_glLinkProgram(Program);
    if (WaitForGpu) WebYieldUntilNextFrame();
    const bool Built = Compiled(Vertex) && Compiled(Fragment);
    emscripten_glDeleteShader(Vertex);
    emscripten_glDeleteShader(Fragment);
    GLint Ok = 0;
    if (Built) emscripten_glGetProgramiv(Program, LinkStatus, &Ok);
    if (!Ok) {
        emscripten_glDeleteProgram(Program);
        Program = 0;
        return false;
    }
    emscripten_glUseProgram(Program);
    TexturingLocation = emscripten_glGetUniformLocation(Program, "Texturing");
    emscripten_glUniform1i(emscripten_glGetUniformLocation(Program, "Texture"), 0);
    emscripten_glGenBuffers(1, &Buffer);
    emscripten_glBindBuffer(ArrayBuffer, Buffer);
    const GLsizei Stride = sizeof(GlLayerVertex);
    emscripten_glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(offsetof(GlLayerVertex, Clip)));
    emscripten_glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(offsetof(GlLayerVertex, Color)));
    emscripten_glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(offsetof(GlLayerVertex, TexCoord)));
    for (GLuint Index = 0; Index < 3; Index++) emscripten_glEnableVertexAttribArray(Index);
    // The layer hands texture levels over with tight rows.
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    emscripten_glActiveTexture(GL_TEXTURE0);
    return true;
}

void ApplyParameter(GLenum Name, GLint Value) { emscripten_glTexParameteri(GL_TEXTURE_2D, Name, Value); }

// Everything the lost context held, from what is kept here: the program
// and its buffer, the textures with their levels and parameters, the
// binding, and the state the program set.
void Rebuild()
{
    BuildProgram(false);
    for (int32_t Index = 0; Index < TextureCount; Index++) {
        TextureRecord& Record = Textures[Index];
        emscripten_glGenTextures(1, &Record.Live);
        emscripten_glBindTexture(GL_TEXTURE_2D, Record.Live);
        for (int32_t k = 0; k < Record.ParameterCount; k++) ApplyParameter(Record.ParameterNames[k], Record.ParameterValues[k]);
        for (size_t Level = 0; Level < Record.Levels.size(); Level++) {
            const TextureLevel& L = Record.Levels[Level];
            emscripten_glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(Level), GL_RGB, L.Width, L.Height, 0, GL_RGB,
                                    GL_UNSIGNED_BYTE, L.Rgb.data());
        }
    }
    const TextureRecord* Bound = RecordOf(BoundTexture);
    emscripten_glBindTexture(GL_TEXTURE_2D, Bound != nullptr ? Bound->Live : 0);
    emscripten_glClearColor(Kept.ClearColor[0], Kept.ClearColor[1], Kept.ClearColor[2], Kept.ClearColor[3]);
    emscripten_glDepthFunc(Kept.DepthFunc);
    if (Kept.DepthTest) emscripten_glEnable(GL_DEPTH_TEST);
    if (Kept.ViewportSet) emscripten_glViewport(Kept.Viewport[0], Kept.Viewport[1], Kept.Viewport[2], Kept.Viewport[3]);
}

// Returning true prevents the default, which is what lets the browser
// restore the context at all.
EM_BOOL OnContextLost(int EventType, const void* Reserved, void* UserData)
{
    (void)EventType;
    (void)Reserved;
    (void)UserData;
    ContextLost = true;
    WebPictureLost();
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int EventType, const void* Reserved, void* UserData)
{
    (void)EventType;
    (void)Reserved;
    (void)UserData;
    if (!ContextLost || Program == 0) return EM_TRUE;
    ContextLost = false;
    WebForgetLostObjects();
    Rebuild();
    WebPictureRestored();
    return EM_TRUE;
}

}  // namespace

bool GlBackendAttach()
{
    if (!BuildProgram(true)) return false;
    if (!CallbacksSet) {
        CallbacksSet = true;
        emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
        emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
    }
    return true;
}

void GlBackendDetach()
{
    if (Buffer != 0) emscripten_glDeleteBuffers(1, &Buffer);
    if (Program != 0) emscripten_glDeleteProgram(Program);
    Buffer = 0;
    Program = 0;
}

void GlBackendDraw(const GlLayerBatch& Batch)
{
    if (ContextLost) return;
    emscripten_glUniform1i(TexturingLocation, static_cast<GLint>(Batch.Texturing));
    emscripten_glBufferData(ArrayBuffer, static_cast<ptrdiff_t>(sizeof(GlLayerVertex)) * Batch.Count, Batch.Vertices,
                            StreamDraw);
    emscripten_glDrawArrays(Batch.Lines ? GL_LINES : GL_TRIANGLES, 0, Batch.Count);
}

void GlBackendSetCapability(GLenum Cap, bool On)
{
    // Only the depth test reaches WebGL; what else GL 1.1 switches is the
    // layer's own state, and WebGL would refuse the rest.
    if (Cap != GL_DEPTH_TEST) return;
    Kept.DepthTest = On;
    if (On) {
        emscripten_glEnable(Cap);
    } else {
        emscripten_glDisable(Cap);
    }
}

void GlBackendTexImage(int32_t Level, int32_t Width, int32_t Height, const uint8_t* Rgb)
{
    // Each picture the start loads goes to the GPU in a task of its own:
    // with its resampling it is the start's largest piece of work. Later
    // the page hands pictures over between frames, from outside the frame
    // loop, where nothing can wait.
    if (Level == 0 && !TheWebSide.AnyFramePresented) WebYieldTask();
    TextureRecord* Record = RecordOf(BoundTexture);
    if (Record != nullptr && Level >= 0 && Level < 32) {
        if (Record->Levels.size() <= static_cast<size_t>(Level)) Record->Levels.resize(static_cast<size_t>(Level) + 1);
        TextureLevel& Stored = Record->Levels[static_cast<size_t>(Level)];
        Stored.Width = Width;
        Stored.Height = Height;
        Stored.Rgb.assign(Rgb, Rgb + static_cast<size_t>(Width) * Height * 3);
    }
    emscripten_glTexImage2D(GL_TEXTURE_2D, Level, GL_RGB, Width, Height, 0, GL_RGB, GL_UNSIGNED_BYTE, Rgb);
}

extern "C" {

void GLAPIENTRY glClear(GLbitfield mask) { emscripten_glClear(mask); }

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    Kept.ClearColor[0] = red;
    Kept.ClearColor[1] = green;
    Kept.ClearColor[2] = blue;
    Kept.ClearColor[3] = alpha;
    emscripten_glClearColor(red, green, blue, alpha);
}

void GLAPIENTRY glDepthFunc(GLenum func)
{
    Kept.DepthFunc = func;
    emscripten_glDepthFunc(func);
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    Kept.Viewport[0] = x;
    Kept.Viewport[1] = y;
    Kept.Viewport[2] = width;
    Kept.Viewport[3] = height;
    Kept.ViewportSet = true;
    emscripten_glViewport(x, y, width, height);
}

// Names 1, 2, ... in the order asked for; 0 where none are left.
void GLAPIENTRY glGenTextures(GLsizei n, GLuint* textures)
{
    for (GLsizei k = 0; k < n; k++) {
        if (TextureCount == MaxTextures) {
            textures[k] = 0;
            continue;
        }
        TextureRecord& Record = Textures[TextureCount++];
        Record.Live = 0;
        emscripten_glGenTextures(1, &Record.Live);
        textures[k] = static_cast<GLuint>(TextureCount);
    }
}

void GLAPIENTRY glBindTexture(GLenum target, GLuint texture)
{
    if (target != GL_TEXTURE_2D) return;
    const TextureRecord* Record = RecordOf(texture);
    BoundTexture = Record != nullptr ? texture : 0;
    emscripten_glBindTexture(target, Record != nullptr ? Record->Live : 0);
}

void GLAPIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param)
{
    TextureRecord* Record = RecordOf(BoundTexture);
    if (target == GL_TEXTURE_2D && Record != nullptr) {
        int32_t Slot = 0;
        while (Slot < Record->ParameterCount && Record->ParameterNames[Slot] != pname) Slot++;
        if (Slot < 8) {
            Record->ParameterNames[Slot] = pname;
            Record->ParameterValues[Slot] = param;
            if (Slot == Record->ParameterCount) Record->ParameterCount++;
        }
    }
    emscripten_glTexParameteri(target, pname, param);
}

}  // extern "C"
