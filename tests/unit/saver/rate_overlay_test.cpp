// --fps: the count behind it (frames a second, load, polygons) and the
// three lines it draws.

#include <gtest/gtest.h>


#include "saver/rate_overlay.h"
#include "tests/unit/saver/saver_fixture.h"

namespace {

struct CountCase {
    const char* What;
    uint32_t Period, Busy;  // ticks from one frame's start to the next, and of them drawing
    int Frames;             // frames counted, from tick 1000
    int32_t RateTenths, LoadPercent;
};

TEST(RateCount, EachWholeSecondShowsItsRateAndLoad)
{
    const CountCase Cases[] = {
        {"20 a second, a quarter drawing", 50, 12, 20, 200, 24},
        {"60 a second, drawing 16 of 17", 17, 16, 59, 588, 94},
        {"3 a second", 333, 33, 3, 30, 10},
        {"busier than the time", 40, 40, 25, 250, 100},
    };
    for (const CountCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        RateCounter Counter = StartRateCount(1000);
        uint32_t Tick = 1000;
        for (int Frame = 0; Frame < Case.Frames; Frame++) {
            EXPECT_EQ(Counter.Shown.RateTenths, 0) << "nothing shown before a second has passed";
            CountFrame(Counter, Tick, Tick + Case.Busy, 1000 + Frame);
            Tick += Case.Period;
        }
        // The count closes at the first frame to begin a second or more on.
        while (Counter.Shown.RateTenths == 0 && Tick < 5000) {
            CountFrame(Counter, Tick, Tick + Case.Busy, 7);
            Tick += Case.Period;
        }
        const double Span = Counter.Since - 1000.0;
        const int Counted = static_cast<int>((Tick - 1000) / Case.Period) - 1;
        EXPECT_NEAR(Counter.Shown.RateTenths, Counted * 10000.0 / Span, 0.5);
        EXPECT_NEAR(Counter.Shown.RateTenths, Case.RateTenths, Case.RateTenths / 20 + 1);
        EXPECT_NEAR(Counter.Shown.LoadPercent, Case.LoadPercent, 3);
        EXPECT_EQ(Counter.Shown.Polygons, 7) << "the last frame's";
        EXPECT_EQ(Counter.Frames, 1) << "the frame that closed the count begins the next";
    }
}

TEST(RateCount, TheTicksMayWrap)
{
    RateCounter Counter = StartRateCount(0xFFFFFF00u);
    uint32_t Tick = 0xFFFFFF00u;
    for (int Frame = 0; Frame < 21; Frame++, Tick += 50) CountFrame(Counter, Tick, Tick + 10, 1);
    EXPECT_EQ(Counter.Shown.RateTenths, 200);
    EXPECT_EQ(Counter.Shown.LoadPercent, 20);
}

// The quads of the three lines, by their corners.
int QuadsOf(const RateShown& Shown, int Width, int Height)
{
    ResetFlatVertexCount();
    DrawRateOverlay(Shown, Width, Height);
    EXPECT_EQ(FlatVertexCount() % 4, 0);
    return FlatVertexCount() / 4;
}

TEST(RateOverlay, ItDrawsEachCharacterOfTheThreeLines)
{
    // "FPS: 19.9", "Load: 37%", "Polys: 2304" in segments, dots and the
    // percent's two dots and slant: F 4, P 5, S 5, : 2, 1 2, 9 6, . 1, 9 6;
    // L 3, o 4, a 6, d 5, : 2, 3 5, 7 3, % 3; P 5, o 4, l 2, y 5, s 5, : 2,
    // 2 5, 3 5, 0 6, 4 4.
    EXPECT_EQ(QuadsOf(RateShown{199, 37, 2304}, 640, 480), 31 + 31 + 43);
    EXPECT_EQ(QuadsOf(RateShown{199, 37, 23048}, 640, 480), 31 + 31 + 43 + 7) << "one more digit, an 8";
    EXPECT_EQ(QuadsOf(RateShown{199, 37, 2304}, 0, 480), 0) << "nothing in an empty window";
}

}  // namespace
