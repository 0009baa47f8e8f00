// The saver's frame pacing: the wait before each frame.

#include "saver/frame_pacer.h"

DWORD PacingWait(FramePacer& Pacer, uint32_t SinceStart)
{
    if (Pacer.Period == 0) return 0;
    const uint64_t Now = static_cast<uint64_t>(SinceStart) * 1000u;
    if (Now >= Pacer.Next) {
        Pacer.Next = Now > Pacer.Next + Pacer.Period ? Now + Pacer.Period : Pacer.Next + Pacer.Period;
        return 0;
    }
    return static_cast<DWORD>((Pacer.Next - Now + 999u) / 1000u);
}
