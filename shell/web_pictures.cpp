// The page's own pictures: the page writes a dropped or chosen file into
// the in-memory file system and asks for it as the chrome's reflection or
// the backdrop, between frames; or asks for the built-in picture again.

#include <emscripten.h>

#include "render/render_state.h"

namespace {

// Where the page puts the file it hands over.
const char OwnPictureFile[] = "/own-picture";

PictureRole RoleOf(int Role) { return Role == 0 ? ChromePicture : BackdropPicture; }

}  // namespace

// Role 0: the chrome's reflection, 1: the backdrop. Null when it is shown;
// else the reader's sentence, and the picture shown stays.
extern "C" EMSCRIPTEN_KEEPALIVE const char* GlimmeraxShowPicture(int Role)
{
    return ShowPictureFile(RoleOf(Role), OwnPictureFile);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* GlimmeraxShowBuiltInPicture(int Role)
{
    return ShowPictureFile(RoleOf(Role), RoleOf(Role) == ChromePicture ? "chrome.bmp" : "background.bmp");
}
