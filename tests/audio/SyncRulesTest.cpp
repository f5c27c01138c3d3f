#include "audio/SyncRules.h"

#include <gtest/gtest.h>

namespace {

struct Spectrum {
    float s[256] = {};
};

TEST(SyncRulesTest, CameraSwitchNeedsBand1AndTheGap) {
    struct Case {
        float band1, t, switchTime;
        bool due;
    } const cases[] = {
        {0.1f, 1.3f, 0, true},    // the first cut can come once t exceeds 1.2
        {0.1f, 1.19f, 0, false},
        {0.1f, 1.2f, 0, true},    // 1.2f lies a little above 1.2
        {0.1f, 2.0f, 1.0f, false},  // a kick 1 s after a cut causes none
        {0.1f, 2.3f, 1.0f, true},
        {0.05f, 5, 0, true},      // 0.05f lies a little above 0.05
        {0.0499f, 5, 0, false},
        {0, 5, 0, false},         // silence never cuts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.band1 << " at " << c.t << " after " << c.switchTime);
        Spectrum sp;
        sp.s[1] = c.band1;
        sp.s[0] = 1;  // other bands play no part
        EXPECT_EQ(cameraSwitchDue(sp.s, c.t, c.switchTime), c.due);
    }
}

TEST(SyncRulesTest, SilentBandsRestJustBelowZero) {
    // A resting band falls for one frame and lands: it is drawn at -1.5 dt^2 for a frame
    // step dt, and restarts from 0 without speed.
    BandBounceState state;
    Spectrum silent;
    float previous = 0;
    for (float t = 0; t < 3; t += 0.1f) {
        for (int i = 0; i < SyncRules::kBands; ++i) {
            EXPECT_NEAR(bandBounceStep(state, i, silent.s, t), -1.5 * (t - previous) * (t - previous),
                        1e-7);
            EXPECT_EQ(state.start[i], t);
            EXPECT_EQ(state.base[i], 0.0f);
            EXPECT_EQ(state.velocity[i], 0.0f);
        }
        previous = t;
    }
}

TEST(SyncRulesTest, KickedBandRisesFallsBackAndRestartsWithEightyPercent) {
    BandBounceState state;
    Spectrum loud, silent;
    loud.s[3] = 0.1f;  // level 5 * 0.1 = 0.5: velocity (0.5 - 0.12) * 2 + 0.2 = 0.96
    EXPECT_EQ(bandBounceStep(state, 3, loud.s, 0.0f), 0.0f);  // drawn at rest this frame
    EXPECT_FLOAT_EQ(state.start[3], 0.0f);
    EXPECT_FLOAT_EQ(state.velocity[3], 0.96f);
    EXPECT_FLOAT_EQ(state.base[3], 0.0f);
    // Then the parabola 0.96 f - 1.5 f^2, which is back at 0 at f = 0.64.
    EXPECT_NEAR(bandBounceStep(state, 3, silent.s, 0.32f), 0.96 * 0.32 - 1.5 * 0.32 * 0.32, 1e-6);
    EXPECT_FLOAT_EQ(state.start[3], 0.0f);  // no change while it flies
    const float landing = bandBounceStep(state, 3, silent.s, 0.7f);
    EXPECT_NEAR(landing, 0.96 * 0.7 - 1.5 * 0.7 * 0.7, 1e-6);  // drawn slightly below 0 once
    EXPECT_LT(landing, 0.0f);
    EXPECT_FLOAT_EQ(state.start[3], 0.7f);
    EXPECT_FLOAT_EQ(state.base[3], 0.0f);
    EXPECT_FLOAT_EQ(state.velocity[3], 0.8f * 0.96f);
    // The next bounce is lower.
    EXPECT_NEAR(bandBounceStep(state, 3, silent.s, 0.7f + 0.256f),
                0.768 * 0.256 - 1.5 * 0.256 * 0.256, 1e-6);
}

TEST(SyncRulesTest, KickOnTheLandingFrameEndsAtBaseZeroWithEightyPercentOfTheNewKick) {
    BandBounceState state;
    state.start[0] = 0;
    state.velocity[0] = 1;
    state.base[0] = 0;
    Spectrum kick;
    kick.s[0] = 0.5f;  // level 1: velocity (1 - 0.12) * 2 + 0.2 = 1.96
    const float h = bandBounceStep(state, 0, kick.s, 1.0f);  // 1 - 1.5 < 0
    EXPECT_FLOAT_EQ(h, -0.5f);
    EXPECT_FLOAT_EQ(state.start[0], 1.0f);
    EXPECT_FLOAT_EQ(state.base[0], 0.0f);
    EXPECT_FLOAT_EQ(state.velocity[0], 0.8f * 1.96f);
}

TEST(SyncRulesTest, KickInFlightThrowsFromNinetyPercentOfTheHeightAndBandsAreWeighted) {
    BandBounceState state;
    state.velocity[15] = 3;
    Spectrum sp;
    sp.s[15] = 0.008f;  // weighted 17 * 0.008 = 0.136: a kick
    sp.s[14] = 0.0075f;  // weighted 16 * 0.0075 = 0.12: not above, no kick
    state.velocity[14] = 3;
    const float h = bandBounceStep(state, 15, sp.s, 1.0f);  // 3 - 1.5
    EXPECT_FLOAT_EQ(h, 1.5f);
    EXPECT_FLOAT_EQ(state.base[15], 1.35f);
    EXPECT_NEAR(state.velocity[15], (0.136 - 0.12) * 2 + 0.2, 1e-6);
    EXPECT_FLOAT_EQ(bandBounceStep(state, 14, sp.s, 1.0f), 1.5f);
    EXPECT_FLOAT_EQ(state.velocity[14], 3.0f);
    EXPECT_FLOAT_EQ(state.start[14], 0.0f);
}

}  // namespace
