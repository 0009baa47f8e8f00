// The screensaver's time line: where it opens, how fast it runs, and that
// it eases as the program's clock does.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "common/shared_state.h"
#include "saver/saver_options.h"
#include "saver/time_line.h"
#include "tests/unit/saver/saver_fixture.h"

namespace {

SaverOptions Pinned(uint32_t Opening, double Speed = 1.0)
{
    SaverOptions Options = DefaultSaverOptions();
    Options.SameOpening = true;
    Options.OpeningTime = Opening;
    Options.Speed = Speed;
    return Options;
}

TEST_F(SaverTest, APinnedOpeningIsTheSameEveryRunAndAsksNoClock)
{
    for (uint32_t Opening : {0u, 1u, 123456u, MaxOpeningTime}) {
        SetUp();
        ElapsedTime = 999;
        SaverTimeLine Line = StartTimeLine(Pinned(Opening));
        EXPECT_EQ(Line.Opening, Opening);
        EXPECT_EQ(ElapsedTime, static_cast<int32_t>(Opening)) << "the first frame starts there, no sweep to it";
        EXPECT_TRUE(FakeWin32::CallsNamed({"GetSystemTimeAsFileTime"}).empty());
    }
}

TEST_F(SaverTest, AnOpeningDrawnFromTheTimeDiffersFromRunToRun)
{
    // Runs a tick (100 ns), a millisecond and a day apart, and the same time twice.
    const uint64_t Times[] = {133500000000000000ull, 133500000000000001ull, 133500000000010000ull,
                              133500864000000000ull};
    std::set<uint32_t> Openings;
    for (uint64_t Time : Times) {
        SetUp();
        FakeWin32::SetSystemTime(Time);
        SaverTimeLine Line = StartTimeLine(DefaultSaverOptions());
        EXPECT_LE(Line.Opening, MaxOpeningTime);
        EXPECT_EQ(ElapsedTime, static_cast<int32_t>(Line.Opening));
        EXPECT_EQ(FakeWin32::CallsNamed({"GetSystemTimeAsFileTime"}).size(), 1u);
        Openings.insert(Line.Opening);
    }
    EXPECT_EQ(Openings.size(), 4u);
    FakeWin32::SetSystemTime(Times[0]);
    const uint32_t Again = StartTimeLine(DefaultSaverOptions()).Opening;
    EXPECT_EQ(Openings.count(Again), 1u) << "the same time gives the same opening";
}

struct StepCase {
    double Speed;
    uint32_t SinceStart[3];
    int32_t Elapsed[3];  // after each step, less the opening
};

TEST_F(SaverTest, TheTimeLineEasesAsTheProgramsClockAtItsSpeed)
{
    // The program's step: halfway from the last value to the ticks.
    const StepCase Cases[] = {
        {1.0, {100, 200, 1000}, {50, 125, 562}},
        {2.0, {100, 200, 1000}, {100, 250, 1125}},
        {0.5, {100, 200, 1000}, {25, 62, 281}},
        {0.1, {10, 20, 30}, {0, 1, 2}},
    };
    for (const StepCase& Case : Cases) {
        SCOPED_TRACE(Case.Speed);
        for (uint32_t Opening : {0u, 700000000u}) {
            SaverTimeLine Line = StartTimeLine(Pinned(Opening, Case.Speed));
            for (int Step = 0; Step < 3; Step++) {
                AdvanceTimeLine(Line, Case.SinceStart[Step]);
                EXPECT_EQ(ElapsedTime, static_cast<int32_t>(Opening) + Case.Elapsed[Step]) << "step " << Step;
            }
        }
    }
}

TEST_F(SaverTest, TheLongestOpeningAndTwelveDaysStayOnTheLine)
{
    // 2^30 - 1 ms in, then 12 days at the program's speed: no wrap, no jump back.
    SaverTimeLine Line = StartTimeLine(Pinned(MaxOpeningTime));
    int32_t Last = ElapsedTime;
    for (uint32_t Day = 1; Day <= 12; Day++) {
        for (int Frame = 0; Frame < 40; Frame++) AdvanceTimeLine(Line, Day * 86400000u);
        EXPECT_GT(ElapsedTime, Last) << "day " << Day;
        Last = ElapsedTime;
    }
    // The halfway step settles a millisecond short of where it heads.
    EXPECT_EQ(ElapsedTime, static_cast<int32_t>(MaxOpeningTime + 12u * 86400000u - 1u));
}

TEST_F(SaverTest, ASpeedOutOfRangeRunsAtTheProgramsRate)
{
    for (double Speed : {0.0, -1.0, 10.5, 1e300}) {
        SaverTimeLine Line = StartTimeLine(Pinned(0, Speed));
        EXPECT_DOUBLE_EQ(Line.Speed, 1.0) << Speed;
    }
}

}  // namespace
