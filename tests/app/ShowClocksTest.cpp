// The two show clocks (the wall clock of the live show, the fixed-step clock a driver
// steps) and the frame timer reading either.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/DemoTimer.h"
#include "app/FixedStepClock.h"
#include "app/WallClock.h"

namespace {

std::int64_t g_ticks = 0;
std::int64_t fakeTicks() { return g_ticks; }

TEST(WallClockTest, CountsSecondsFromTheStartAndReadsZeroBefore) {
    g_ticks = 5000;
    WallClock clock(&fakeTicks, 1000);
    EXPECT_EQ(clock.now(), 0.0);
    clock.start();
    EXPECT_EQ(clock.now(), 0.0);
    g_ticks = 6500;
    EXPECT_DOUBLE_EQ(clock.now(), 1.5);
    clock.start();  // a new time 0
    EXPECT_EQ(clock.now(), 0.0);
}

TEST(WallClockTest, SteadyClockRuns) {
    WallClock clock;
    clock.start();
    const double a = clock.now();
    double b = a;
    for (int i = 0; i < 1000000 && b == a; ++i) b = clock.now();
    EXPECT_GE(a, 0.0);
    EXPECT_GT(b, a);
}

TEST(FixedStepClockTest, FrameKIsAtKOverFps) {
    struct Case {
        double fps;
        std::int64_t frame;
        double expected;
    } cases[] = {
        {60, 0, 0.0},
        {60, 1, 1.0 / 60},
        {60, 600, 10.0},
        {30, 4501, 4501.0 / 30},
        {24, -5, 0.0},  // before the first frame: frame 0
        {0, 120, 2.0},  // not a usable rate: 60 frames per second
        {-25, 60, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 60, 1.0},
        {std::numeric_limits<double>::infinity(), 60, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, frame " << c.frame);
        FixedStepClock clock(c.fps);
        clock.setFrame(c.frame);
        EXPECT_DOUBLE_EQ(clock.now(), c.expected);
    }
}

TEST(FixedStepClockTest, AdvanceStepsOneFrame) {
    FixedStepClock clock(50);
    EXPECT_EQ(clock.now(), 0.0);
    for (int k = 1; k <= 100; ++k) {
        clock.advance();
        EXPECT_EQ(clock.frame(), k);
    }
    EXPECT_DOUBLE_EQ(clock.now(), 2.0);
}

// Driven by a fixed-step clock, the timer shows the clock's time, and frames per second of
// that clock, with the reset every 32nd frame.
TEST(FixedStepClockTest, DrivesTheFrameTimer) {
    FixedStepClock clock(50);
    DemoTimer timer(clock);
    timer.start();  // the clock is the caller's: nothing to start
    EXPECT_EQ(&timer.clock(), &clock);
    float t = -1, fps = -1;
    for (int frame = 1; frame <= 40; ++frame) {
        clock.advance();
        timer.frame(t, fps);
        EXPECT_FLOAT_EQ(t, frame / 50.0f);
        if (frame == 32) {
            EXPECT_EQ(fps, 0.0f);
        }
    }
    // Frame 40: eight frames since the reset at frame 32, 8 / 50 s ago.
    EXPECT_NEAR(fps, 50.0f, 1e-3);
}

}  // namespace
