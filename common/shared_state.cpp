// The process globals several subsystems read, and the frame clock's step.

#include "common/shared_state.h"

bool Keys[256];
int32_t ElapsedTime = 0;
bool EnvironmentMapping = false;
bool SmoothShading = false;

void AdvanceElapsedTime(uint32_t SinceStart)
{
    ElapsedTime = static_cast<int32_t>(static_cast<uint32_t>(ElapsedTime) + SinceStart) / 2;
}
