// The screensaver's time line: the opening, the speed, the clock step.

#include "saver/time_line.h"

#include "common/shared_state.h"
#include "platform/win32.h"

namespace {

// A point of the line from the system time's 100-nanosecond ticks: their
// bits mixed (SplitMix64's finaliser), so runs a moment apart open far apart.
uint32_t OpeningFromTime()
{
    FILETIME Now = {0, 0};
    GetSystemTimeAsFileTime(&Now);
    uint64_t Bits = (static_cast<uint64_t>(Now.dwHighDateTime) << 32) | Now.dwLowDateTime;
    Bits = (Bits ^ (Bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    Bits = (Bits ^ (Bits >> 27)) * 0x94D049BB133111EBull;
    Bits ^= Bits >> 31;
    return static_cast<uint32_t>(Bits) & MaxOpeningTime;
}

}  // namespace

SaverTimeLine StartTimeLine(const SaverOptions& Options)
{
    const uint32_t Opening = Options.SameOpening ? Options.OpeningTime & MaxOpeningTime : OpeningFromTime();
    const double Speed = Options.Speed >= MinSpeed && Options.Speed <= MaxSpeed ? Options.Speed : 1.0;
    ElapsedTime = static_cast<int32_t>(Opening);
    return SaverTimeLine{Opening, Speed, 0};
}

void AdvanceTimeLine(SaverTimeLine& Line, uint32_t SinceStart)
{
    // The program's step on the line's own ticks, then moved on by the
    // opening: both stay below 2^30 for 12 days at the program's speed.
    const uint32_t Scaled = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<double>(SinceStart) * Line.Speed));
    ElapsedTime = Line.Eased;
    AdvanceElapsedTime(Scaled);
    Line.Eased = ElapsedTime;
    ElapsedTime = static_cast<int32_t>(Line.Opening + static_cast<uint32_t>(Line.Eased));
}
