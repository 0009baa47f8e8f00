#pragma once

#include <cstdint>

#include "texture/picture.h"

// Render state that outlives a frame: its one-time set-up, the projection,
// and the option keys (HandleKeys), which change how the next frame is
// drawn. EnvironmentMapping and SmoothShading live in common/shared_state.h
// because the polygonizer reads them.
extern bool Wireframe;
extern uint32_t ChromeTexture;      // GL texture name from chrome.bmp
extern uint32_t BackgroundTexture;  // GL texture name from background.bmp

// One-time GL set-up, both textures, blobs, flags, GridSize 25 and the lattice.
void InitRenderer();
// The same set-up with the two textures made from pictures already decoded
// (the screensavers' own or built-in ones) rather than read from the folder.
void InitRendererWithPictures(const Picture& Chrome, const Picture& Backdrop);

// Between frames: one of the two textures built anew from a picture (the
// page's own pictures). Nothing else of the render state changes.
enum PictureRole { ChromePicture, BackdropPicture };
void ShowPicture(PictureRole Role, const Picture& Source);
// The same from a file (BMP, PNG or JPEG) read by the picture reader. Null
// when it is shown; else the sentence saying why not, and the texture keeps
// the picture it had.
const char* ShowPictureFile(PictureRole Role, const char* FileName);
// Viewport and perspective for a client size; a height of 0 counts as 1.
void ResizeViewport(int32_t Width, int32_t Height);
// The same with another vertical view angle; ResizeViewport's is ProgramViewDegrees.
constexpr double ProgramViewDegrees = 45.0;
void FitViewport(int32_t Width, int32_t Height, double ViewDegrees);
// The wide view: the program's 45 degrees where the backdrop fills that,
// and on a screen wider than the backdrop a narrower angle, so that it
// reaches every edge and no bars show. The screensaver's view, and the page's.
double WideViewDegrees(int32_t Width, int32_t Height);
// When set (before the window is made), ResizeViewport takes the wide view.
// The program leaves it off; the page and the capture tool's --wide set it.
extern bool WideView;
// Applies and clears the option keys E, S, W, keypad minus and plus.
void HandleKeys();
