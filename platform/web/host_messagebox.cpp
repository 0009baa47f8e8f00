// Message boxes of the browser's host: the text in a dialog on the page,
// over the canvas, that waits for its OK button.

#include <emscripten.h>

#include "platform/web/web_host.h"

namespace {

// Modal for the program: its loop stays here, while the page runs on,
// until the visitor closes the box. Every box shown is kept in
// Module.boxes, oldest first, for whoever watches the page.
EM_ASYNC_JS(void, WebShowBox, (const char* Text, const char* Caption, int Error), {
    var Shown = {caption: UTF8ToString(Caption), text: UTF8ToString(Text)};
    (Module['boxes'] = Module['boxes'] || []).push(Shown);
    var Box = document.getElementById('box');
    if (!Box) {
        alert(Shown.caption + '\n\n' + Shown.text);
        return;
    }
    document.getElementById('box-caption').textContent = Shown.caption;
    document.getElementById('box-text').textContent = Shown.text;
    Box.classList.toggle('error', Error !== 0);
    Box.hidden = false;
    var Ok = document.getElementById('box-ok');
    Ok.focus({preventScroll: true});
    await new Promise(function(Closed) {
        function Close(Event) {
            if (Event.type === 'keydown' && Event.key !== 'Enter' && Event.key !== 'Escape' && Event.key !== ' ') return;
            Event.preventDefault();
            Ok.removeEventListener('click', Close);
            Box.removeEventListener('keydown', Close);
            Box.hidden = true;
            Closed();
        }
        Ok.addEventListener('click', Close);
        Box.addEventListener('keydown', Close);
    });
    var Canvas = document.getElementById('canvas');
    if (Canvas) Canvas.focus({preventScroll: true});
});

}  // namespace

void HostMessageBox(HWND Owner, const char* Text, const char* Caption, UINT Type)
{
    (void)Owner;  // the page has the one place for a box
    WebShowBox(Text, Caption, (Type & 0xF0) == MB_ICONERROR ? 1 : 0);
}
