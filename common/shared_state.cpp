// The process globals several subsystems read: keys, the frame clock, the render flags.

#include "common/shared_state.h"

bool Keys[256];
int32_t ElapsedTime = 0;
bool EnvironmentMapping = false;
bool SmoothShading = false;
