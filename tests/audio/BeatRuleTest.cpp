#include <gtest/gtest.h>

#include <vector>

#include "audio/SyncRules.h"

namespace {

struct BeatCase {
    const char* name;
    std::vector<std::pair<int, float>> bins;  // nonzero spectrum values
    float lastBeat;                           // before the step
    float t;
    bool beat;
    float lastBeatAfter;
    double sceneTime;
};

// Rows of the scene player's beat rule: weight (i + 2), level above 0.45 (strictly), one or
// two loud bins, more than 0.1 s since the last beat, the last beat following time down.
const BeatCase kCases[] = {
    {"silence before any beat: the scene starts 2 s ahead", {}, 0.0f, 0.5f, false, 0.0f, 0.5 + 2.0 / 2.0},
    {"one loud bin after 0.2 s is a beat", {{0, 0.3f}}, 3.8f, 4.0f, true, 4.0f, 6.0},
    {"the same 0.05 s after the last beat is none", {{0, 0.3f}}, 3.8f, 3.85f, false, 3.8f, 3.85 + 2.0 / 1.1},
    {"two loud bins are a beat", {{0, 0.3f}, {15, 0.1f}}, 1.0f, 2.0f, true, 2.0f, 4.0},
    {"three loud bins are none, whatever the gap", {{0, 0.3f}, {1, 0.2f}, {2, 0.2f}}, 0.0f, 50.0f, false, 0.0f,
     50.0 + 2.0 / 101.0},
    {"a weighted level of exactly 0.45 does not count", {{0, 0.225f}}, 0.0f, 5.0f, false, 0.0f, 5.0 + 2.0 / 11.0},
    {"bins from 16 on are not looked at", {{16, 10.0f}}, 0.0f, 5.0f, false, 0.0f, 5.0 + 2.0 / 11.0},
    {"time before the last beat: it follows down, no beat that frame", {{0, 0.3f}}, 9.5f, 2.0f, false, 2.0f,
     2.0 + 2.0},
};

TEST(BeatRuleTest, Table) {
    for (const BeatCase& c : kCases) {
        SCOPED_TRACE(c.name);
        float spectrum[256] = {};
        for (const auto& [bin, value] : c.bins) spectrum[bin] = value;
        BeatState state;
        state.lastBeatTime = c.lastBeat;
        EXPECT_EQ(beatStep(state, spectrum, c.t), c.beat);
        EXPECT_EQ(state.lastBeatTime, c.lastBeatAfter);
        EXPECT_NEAR(beatSceneTime(state, c.t), c.sceneTime, 1e-5);
    }
}

TEST(BeatRuleTest, CountsLoudBins) {
    float spectrum[256] = {};
    spectrum[0] = 0.225f;  // 0.45: not above
    spectrum[1] = 0.2f;    // 0.6
    spectrum[13] = 0.04f;  // 0.6
    EXPECT_EQ(loudBeatBins(spectrum), 2);
}

}  // namespace
