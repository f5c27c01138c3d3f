// The frame: device set-up order, the fade arithmetic, the end of the show, the clock and
// the title line.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/DemoTimer.h"
#include "app/Window.h"
#include "framework/Effect.h"
#include "framework/EffectInstance.h"
#include "support/RecordingDevice.h"

namespace {

// An effect that counts its renders.
class CountingEffect : public Effect {
public:
    int renders = 0;
    void render() override { ++renders; }
};

int g_exitStatus = -1;
void recordExit(int status) { g_exitStatus = status; }

class DemoFrame : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentDevice(&device);
        demo.setExit(&recordExit);
        g_exitStatus = -1;
    }
    void TearDown() override {
        demo.root = nullptr;
        setCurrentDevice(nullptr);
    }
    RecordingDevice device;
    Demo demo;
};

TEST_F(DemoFrame, SetsUpAndClearsInOrderThenRendersTheRoot) {
    CountingEffect effect;
    EffectInstance root(&effect, "iDemo", 0, 200);
    demo.root = &root;
    demo.renderFrame(1.5f);
    const std::vector<std::string> expected = {
        "setPerspective(90,1.33333,0.6,2000)",
        "setMatrixMode(0)",
        "loadIdentity()",
        "setClearColor(0x00000000)",
        "clearColorBuffer()",
        "clearDepthBuffer()",
        "enableDepthTest()",
    };
    EXPECT_EQ(device.calls, expected);
    EXPECT_EQ(effect.renders, 1);
    EXPECT_FLOAT_EQ(effect.localTime, 1.5f);
    EXPECT_EQ(g_exitStatus, -1);
}

TEST_F(DemoFrame, WithoutARootStillClearsTheFrame) {
    demo.renderFrame(3.0f);
    EXPECT_EQ(device.count("clearColorBuffer("), 1);
    EXPECT_EQ(device.count("clearDepthBuffer("), 1);
}

// At 170 s exactly the frame is still drawn; the first frame past it ends the process
// before any effect is rendered.
TEST_F(DemoFrame, EndsPastTheShowsEnd) {
    CountingEffect effect;
    EffectInstance root(&effect, "iDemo", 0, 200);
    demo.root = &root;
    demo.renderFrame(170.0f);
    EXPECT_EQ(g_exitStatus, -1);
    EXPECT_EQ(effect.renders, 1);
    demo.renderFrame(170.01f);
    EXPECT_EQ(g_exitStatus, 1);
    EXPECT_EQ(effect.renders, 1);
}

// A driver calls the two steps itself: drawing never fades or ends the show, and the end
// step draws nothing.
TEST_F(DemoFrame, DrawingAndEndingAreSeparateSteps) {
    CountingEffect effect;
    EffectInstance root(&effect, "iDemo", 0, 200);
    demo.root = &root;
    demo.drawFrame(171.0f);
    EXPECT_EQ(g_exitStatus, -1);
    EXPECT_EQ(effect.renders, 1);
    EXPECT_EQ(device.count("clearColorBuffer("), 1);

    device.clear();
    EXPECT_TRUE(demo.applyFadeAndEnd(170.0f));
    EXPECT_EQ(g_exitStatus, -1);
    EXPECT_FALSE(demo.applyFadeAndEnd(170.01f));
    EXPECT_EQ(g_exitStatus, 1);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(effect.renders, 1);
}

TEST(DemoFade, VolumeFallsFrom100To0AfterSixteenSeconds) {
    struct Case {
        float t;
        bool touched;
        int volume;
    };
    const Case cases[] = {
        {0.0f, false, 0},     {159.9f, false, 0}, {160.0f, false, 0}, {160.05f, true, 99},
        {165.0f, true, 50},   {169.95f, true, 0}, {170.0f, true, 0},  {171.0f, true, -10},
    };
    for (const Case& c : cases) {
        int volume = 0;
        EXPECT_EQ(Demo::fadeVolume(c.t, volume), c.touched) << c.t;
        if (c.touched) {
            EXPECT_EQ(volume, c.volume) << c.t;
        }
    }
}

// A clock that advances by one tenth of a second per reading.
std::int64_t g_ticks = 0;
std::int64_t fakeTicks() { return g_ticks += 100; }

TEST(DemoTimerTest, FrameRateResetsEveryThirtySecondFrame) {
    g_ticks = 0;
    DemoTimer timer(&fakeTicks, 1000);
    timer.start();
    float t = 0, fps = 0;
    for (int frame = 1; frame <= 64; ++frame) {
        timer.frame(t, fps);
        if (frame % 32 == 0) {
            EXPECT_EQ(fps, 0.0f) << "frame " << frame;
        } else {
            EXPECT_GT(fps, 0.0f) << "frame " << frame;
        }
    }
    EXPECT_GT(t, 0.0f);
    // Frame 33: one frame since the reset at frame 32; the clock has been read four times
    // since that epoch (0.4 s).
    timer.frame(t, fps);
    EXPECT_NEAR(fps, 2.5f, 1e-3);
}

// A nanosecond clock that advances by one microsecond per reading.
std::int64_t fakeMicroTicks() { return g_ticks += 1000; }

// 100 s into the show a float holds the time only to about 7.6 microseconds. Here the reset
// reading (100.000005 s) rounds up past the two readings that follow it; the title must
// still show a rate of 0.000, not "-0.000".
TEST(DemoTimerTest, ResetFrameShowsZeroRateWhenTheEpochRoundsUp) {
    g_ticks = -1000;
    DemoTimer timer(&fakeMicroTicks, 1000000000);
    timer.start();  // start count 0
    // Frames 1 to 31 read the clock twice each; the 63rd reading is frame 32's reset.
    g_ticks = 100000005000 - 63 * 1000;
    float t = 0, fps = 0;
    for (int frame = 1; frame <= 32; ++frame) timer.frame(t, fps);
    char title[128];
    formatTitle(title, sizeof title, t, fps);
    EXPECT_STREQ(title, "Vantar   time: 100.000 fps: 0.000 ");
}

TEST(WindowTitle, HasThreeBlanksAndATrailingBlank) {
    char title[128];
    formatTitle(title, sizeof title, 12.3456f, 60.0f);
    EXPECT_STREQ(title, "Vantar   time: 12.346 fps: 60.000 ");
    formatTitle(title, 8, 1.0f, 1.0f);  // never writes past the buffer
    EXPECT_STREQ(title, "Vantar ");
}

}  // namespace
