#pragma once

// Renders one frame into the back buffer of the current context.
void DrawFrame();
