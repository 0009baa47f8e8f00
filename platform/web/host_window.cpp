// The window area of the browser's host: the page's canvas as the one
// surface, its WebGL context, presenting (where a frame yields to the
// browser), showing, focus, the title and the cursor.

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/gl_layer.h"
#include "platform/web/web_host.h"

namespace {

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE TheContext;
// The drawing size the program last heard of, as WM_SIZE.
int HeardWidth, HeardHeight;

// The page's copy of the title: the tab's title and the caption line above
// the canvas, which keeps runs of blanks that a tab title collapses.
EM_JS(void, WebSetTitle, (const char* Text), {
    var Title = UTF8ToString(Text);
    // The page may hold back a title that would show a rate it knows is wrong.
    if (typeof Module['acceptTitle'] === 'function' && !Module['acceptTitle'](Title)) return;
    document.title = Title;
    var Line = document.getElementById('caption');
    if (Line) Line.textContent = Title;
});

EM_JS(int, WebCanvasExists, (), { return document.getElementById('canvas') ? 1 : 0; });

EM_JS(void, WebShowCanvas, (int Shown), {
    var Canvas = document.getElementById('canvas');
    if (Canvas) Canvas.style.visibility = Shown ? 'visible' : 'hidden';
    if (Shown) document.body.dataset.state = 'running';
});

EM_JS(void, WebFocusCanvas, (), {
    var Canvas = document.getElementById('canvas');
    if (Canvas) Canvas.focus({preventScroll: true});
});

EM_JS(void, WebCanvasCursor, (int Shown), {
    var Canvas = document.getElementById('canvas');
    if (Canvas) Canvas.style.cursor = Shown ? 'auto' : 'none';
});

// Frames out so far, for whoever watches the page.
EM_JS(void, WebCountFrame, (), { Module['framesPresented'] = (Module['framesPresented'] || 0) + 1; });

// The test page asks to read frames back after they are shown.
EM_JS(int, WebKeepsFrames, (), { return Module['keepFrames'] ? 1 : 0; });

// The page sizes the drawing to the picture's place on the screen; a page
// that does not keeps the size the program asks for.
EM_JS(int, WebPageSizesCanvas, (), { return Module['sizesCanvas'] ? 1 : 0; });

// A frame yields to the browser here: by default until the next display
// refresh, as a browser presents; with Module.unpaced, at once.
EM_ASYNC_JS(void, WebYieldFrame, (), {
    if (Module['unpaced']) {
        await new Promise(function(Resume) {
            var Channel = new MessageChannel();
            Channel.port1.onmessage = function() { Resume(); };
            Channel.port2.postMessage(0);
        });
    } else {
        await new Promise(function(Resume) { requestAnimationFrame(function() { Resume(); }); });
    }
    // The page holds the loop (paused, or WebGL away) until it can draw
    // again; the clock leaves that time out.
    var HeldFrom = 0;
    while (Module['drawingHeld']) {
        if (!HeldFrom) HeldFrom = performance.now();
        await Module['drawingHeld'];
    }
    if (HeldFrom) Module['heldTime'] = (Module['heldTime'] || 0) + performance.now() - HeldFrom;
});

// The program hears of a new drawing size as Windows tells it, by WM_SIZE.
void TellSize()
{
    int Width = 0, Height = 0;
    HostClientSize(Width, Height);
    HWND Window = EmulatedWindow();
    if (Window == nullptr || (Width == HeardWidth && Height == HeardHeight)) return;
    HeardWidth = Width;
    HeardHeight = Height;
    EmulatedPostMessage(Window, WM_SIZE, SizeRestored, SizeParam(Width, Height));
}

}  // namespace

// One turn of the page's event loop, for the start's pieces of work.
EM_ASYNC_JS(void, WebYieldTask, (), {
    await new Promise(function(Resume) { setTimeout(Resume, 0); });
});

// The page is there from the start.
bool HostOpenDisplay() { return true; }

void HostCloseDisplay() {}

// The surface is the page's canvas. The page gives it the size it takes on
// the screen, in device pixels; otherwise the requested size becomes its
// drawing size. Place, frame and a parent window mean nothing on a page.
bool HostCreateSurface(const EmulatedSurface& Surface)
{
    if (!WebCanvasExists()) return false;
    if (!WebPageSizesCanvas()) emscripten_set_canvas_element_size(WebCanvasTarget, Surface.Width, Surface.Height);
    // The program sets its projection for the size it asked for.
    HeardWidth = Surface.Width;
    HeardHeight = Surface.Height;
    WebShowCanvas(0);
    WebSetTitle(Surface.Title);
    return true;
}

// The page's events stop reaching the queue with the window itself.
void HostDestroySurface() {}

// WebGL's framebuffer is chosen with the context.
bool HostSetPixelFormat(const EmulatedPixelFormat& Format)
{
    (void)Format;
    return true;
}

// RGBA colour, double-buffered; WebGL gives 24 depth bits or more, never
// fewer than the 16 asked for. The page makes the context with these same
// attributes before the program starts (to learn whether there is WebGL at
// all), and the browser hands that one over here.
bool HostCreateContext(const EmulatedPixelFormat& Format)
{
    EmscriptenWebGLContextAttributes Attributes;
    emscripten_webgl_init_context_attributes(&Attributes);
    Attributes.alpha = EM_FALSE;
    Attributes.depth = Format.Depth > 0 ? EM_TRUE : EM_FALSE;
    Attributes.stencil = EM_FALSE;
    Attributes.antialias = EM_FALSE;  // the desktop's format has no multisampling either
    Attributes.preserveDrawingBuffer = WebKeepsFrames() ? EM_TRUE : EM_FALSE;
    Attributes.majorVersion = 1;
    Attributes.minorVersion = 0;
    // WebGL 1 as it comes is all the GL layer uses: switching on every
    // extension the browser has costs the start a tenth of a second.
    Attributes.enableExtensionsByDefault = EM_FALSE;
    TheContext = emscripten_webgl_create_context(WebCanvasTarget, &Attributes);
    if (TheContext <= 0) {
        TheContext = 0;
        return false;
    }
    return true;
}

bool HostMakeContextCurrent(bool Current)
{
    if (!Current) {
        GlLayerDetach();
        return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS;
    }
    if (emscripten_webgl_make_context_current(TheContext) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    return GlLayerAttach();
}

void HostDeleteContext()
{
    if (emscripten_webgl_get_current_context() == TheContext) GlLayerDetach();
    emscripten_webgl_destroy_context(TheContext);
    TheContext = 0;
}

// The browser shows what was drawn once the page's script gives way, so
// presenting is where the frame loop lets the page run; the page may have
// resized the drawing meanwhile.
void HostPresent()
{
    TheWebSide.AnyFramePresented = true;
    TheWebSide.FramesPresented++;
    WebCountFrame();
    WebYieldFrame();
    TellSize();
}

// Shown, the window's size goes in behind the program's own projection
// for the size it asked for, as a resize does.
void HostShowSurface(bool Shown)
{
    WebShowCanvas(Shown ? 1 : 0);
    if (!Shown) return;
    TellSize();
    // The start gives way to the page where the renderer's set-up comes
    // next: a visitor's browser is never held up for the whole start.
    WebYieldTask();
}

void HostClientSize(int& Width, int& Height)
{
    Width = 0;
    Height = 0;
    emscripten_get_canvas_element_size(WebCanvasTarget, &Width, &Height);
}

// A page cannot put itself in front of others.
void HostRaiseSurface() {}

void HostFocusSurface() { WebFocusCanvas(); }

void HostSetTitle(const char* Title) { WebSetTitle(Title); }

void HostShowCursor(bool Shown) { WebCanvasCursor(Shown ? 1 : 0); }
