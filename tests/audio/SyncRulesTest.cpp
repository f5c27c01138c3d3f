#include "audio/SyncRules.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// All rules replayed frame by frame, as the sync report runs them.

// One frame fed to the replay and what should fire on it.
struct FrameCase {
    float t;                                     // seconds
    std::vector<std::pair<int, float>> bins;     // bin -> raw magnitude; all others 0
    bool beat;
    bool cameraSwitch;
    std::uint32_t bandKicks;
    std::uint32_t bandOnsets;
};

struct Script {
    const char* name;
    std::vector<FrameCase> frames;  // fed in order to one fresh replay state
};

constexpr std::uint32_t bit(int i) { return 1u << i; }

// Magnitudes whose weighted level (i + 2) * s[i] is clearly above each rule's level.
constexpr float kLoud0 = 0.3f;     // bin 0: weighted 0.6, a beat bin
constexpr float kLoud1 = 0.2f;     // bin 1: weighted 0.6, a beat bin and over the switch level
constexpr float kLoud2 = 0.15f;    // bin 2: weighted 0.6

const Script kScripts[] = {
    {"one loud bin after a long enough gap is a beat; too soon after it is not",
     {{3.8f, {{0, kLoud0}}, true, false, bit(0), bit(0)},
      {3.85f, {{0, kLoud0}}, false, false, bit(0), 0},
      {4.0f, {{0, kLoud0}}, true, false, bit(0), 0}}},
    {"two loud bins are a beat, three are not",
     {{1.0f, {{2, kLoud2}, {5, 0.1f}}, true, false, bit(2) | bit(5), bit(2) | bit(5)},
      {2.0f, {{2, kLoud2}, {5, 0.1f}, {15, 0.03f}}, false, false, bit(2) | bit(5) | bit(15), bit(15)}}},
    {"a weighted level of 0.45 is not loud, and nothing is a beat in the first tenth of a second",
     {{0.05f, {{3, 0.2f}}, false, false, bit(3), bit(3)},
      {1.0f, {{0, 0.225f}}, false, false, bit(0), bit(0)}}},
    {"when time goes backwards the beat clock follows it down",
     {{9.5f, {{0, kLoud0}}, true, false, bit(0), bit(0)},
      {2.0f, {{0, kLoud0}}, false, false, bit(0), 0},
      {2.15f, {{0, kLoud0}}, true, false, bit(0), 0}}},
    {"camera switches need bin 1 above 0.05 and 1.2 s since the last one",
     {{1.1f, {{1, 0.06f}}, false, false, bit(1), bit(1)},
      {1.3f, {{1, 0.04f}}, false, false, 0, 0},
      {1.4f, {{1, 0.06f}}, false, true, bit(1), bit(1)},
      {2.5f, {{1, kLoud1}}, true, false, bit(1), 0},
      {2.7f, {{1, kLoud1}}, true, true, bit(1), 0}}},
    {"bands kick above a weighted 0.12 and start a kick only after a quiet frame",
     {{0.5f, {{0, 0.06f}, {15, 0.008f}}, false, false, bit(15), bit(15)},
      {0.6f, {{15, 0.008f}, {7, 0.02f}}, false, false, bit(15) | bit(7), bit(7)},
      {0.7f, {}, false, false, 0, 0},
      {0.8f, {{15, 0.01f}}, false, false, bit(15), bit(15)}}},
};

TEST(SyncRulesTest, ReplaysTheRulesFrameByFrame) {
    for (const Script& script : kScripts) {
        SCOPED_TRACE(script.name);
        SyncRules::ReplayState state;
        for (std::size_t k = 0; k < script.frames.size(); ++k) {
            const FrameCase& c = script.frames[k];
            SCOPED_TRACE("frame " + std::to_string(k) + " at t = " + std::to_string(c.t));
            float spectrum[256] = {};
            for (const auto& [bin, value] : c.bins) spectrum[bin] = value;
            const SyncRules::Frame fired = SyncRules::replayStep(state, spectrum, c.t);
            EXPECT_EQ(fired.beat, c.beat);
            EXPECT_EQ(fired.cameraSwitch, c.cameraSwitch);
            EXPECT_EQ(fired.bandKicks, c.bandKicks);
            EXPECT_EQ(fired.bandOnsets, c.bandOnsets);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The beat rule and the scene time of the scene player.

struct BeatCase {
    const char* name;
    float lastBeatBefore;
    std::vector<std::pair<int, float>> bins;  // bin -> raw magnitude; all others 0
    float t;
    bool beat;
    float lastBeatAfter;
    double sceneTime;
};

const BeatCase kBeatCases[] = {
    {"silence before any beat: two seconds ahead", 0.0f, {}, 0.5f, false, 0.0f, 1.5},
    {"one loud bin 0.2 s after the last beat", 3.8f, {{0, kLoud0}}, 4.0f, true, 4.0f, 6.0},
    {"the same bin 0.05 s after it", 3.8f, {{0, kLoud0}}, 3.85f, false, 3.8f, 3.85 + 2.0 / 1.1},
    {"three loud bins are no beat", 0.0f, {{0, kLoud0}, {1, kLoud1}, {2, kLoud2}}, 5.0f, false, 0.0f,
     5.0 + 2.0 / 11.0},
    {"a weighted level of exactly 0.45 is not loud", 0.0f, {{0, 0.225f}}, 5.0f, false, 0.0f, 5.0 + 2.0 / 11.0},
    {"time falling below the last beat takes the beat clock with it", 9.5f, {{0, kLoud0}}, 2.0f, false, 2.0f,
     4.0},
};

TEST(SyncRulesTest, BeatRuleAndSceneTime) {
    for (const BeatCase& c : kBeatCases) {
        SCOPED_TRACE(c.name);
        float spectrum[256] = {};
        for (const auto& [bin, value] : c.bins) spectrum[bin] = value;
        SyncRules::BeatState state{c.lastBeatBefore};
        EXPECT_EQ(SyncRules::beatStep(state, spectrum, c.t), c.beat);
        EXPECT_FLOAT_EQ(state.lastBeatTime, c.lastBeatAfter);
        EXPECT_NEAR(SyncRules::beatSceneTime(state, c.t), c.sceneTime, 1e-5);
    }
}

// ---------------------------------------------------------------------------------------
// The camera-switch test of the synced scenes.

struct SwitchCase {
    float bin1;
    float t;
    float switchTime;
    bool due;
};

const SwitchCase kSwitchCases[] = {
    {0.06f, 1.3f, 0.0f, true},
    {0.06f, 1.19f, 0.0f, false},  // the gap must pass 1.2 s
    {0.05f, 1.3f, 0.0f, true},    // 0.05f lies a little above 0.05
    {0.049f, 1.3f, 0.0f, false},
    {0.5f, 3.0f, 2.0f, false},    // 1 s after the last switch
    {0.5f, 3.3f, 2.0f, true},
    // A scene that keeps its switch time (it does not restart its camera's path) finds a
    // switch due on every loud frame once the gate has passed.
    {0.06f, 1.4f, 0.0f, true},
    {0.06f, 9.0f, 0.0f, true},
};

TEST(SyncRulesTest, CameraSwitchNeedsBinOneAndTheGap) {
    for (const SwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(::testing::Message() << "bin 1 " << c.bin1 << ", t " << c.t << ", last switch "
                                          << c.switchTime);
        float spectrum[256] = {};
        spectrum[1] = c.bin1;
        EXPECT_EQ(SyncRules::cameraSwitchDue(spectrum, c.t, c.switchTime), c.due);
    }
}

// ---------------------------------------------------------------------------------------
// The band bounce step.

struct Arc {
    float start, velocity, base;
};

struct BounceCase {
    const char* name;
    int band;
    Arc before;
    float magnitude;  // raw spectrum value of the band
    float t;
    float height;     // drawn on this frame
    Arc after;
    bool kicked;
};

const BounceCase kBounceCases[] = {
    {"a rising band follows its parabola", 0, {0.0f, 1.0f, 0.0f}, 0.0f, 0.5f, 0.125f, {0.0f, 1.0f, 0.0f}, false},
    {"a kick restarts the arc from 0.9 of the height", 0, {0.0f, 1.0f, 0.0f}, 0.1f, 0.5f, 0.125f,
     {0.5f, 0.36f, 0.1125f}, true},
    {"a weighted level of exactly 0.12 does not kick", 1, {0.0f, 1.0f, 0.0f}, 0.04f, 0.5f, 0.125f,
     {0.0f, 1.0f, 0.0f}, false},
    {"a band falling below 0 lands and keeps 0.8 of its speed", 3, {0.0f, 1.0f, 0.0f}, 0.0f, 1.0f, -0.5f,
     {1.0f, 0.8f, 0.0f}, false},
    // Band 15 at 0.01: weighted 0.17, a kick of speed 0.3.
    {"a kick on the landing frame lands too: base 0 and 0.8 of the kick", 15, {0.0f, 1.0f, 0.0f}, 0.01f, 1.0f,
     -0.5f, {1.0f, 0.8f * 0.3f, 0.0f}, true},
    {"a band at rest sinks a little below 0 and restarts", 2, {2.0f, 0.0f, 0.0f}, 0.0f, 2.1f, -0.015f,
     {2.1f, 0.0f, 0.0f}, false},
};

TEST(SyncRulesTest, BandBounceStep) {
    for (const BounceCase& c : kBounceCases) {
        SCOPED_TRACE(c.name);
        SyncRules::BandState state;
        // Every other band rests at height 0 from time t, so it neither kicks nor lands.
        for (int i = 0; i < SyncRules::kBands; ++i) state.start[i] = c.t;
        state.start[c.band] = c.before.start;
        state.velocity[c.band] = c.before.velocity;
        state.base[c.band] = c.before.base;
        float spectrum[256] = {};
        spectrum[c.band] = c.magnitude;
        float heights[SyncRules::kBands];
        const std::uint32_t kicks = SyncRules::bandBounceStep(state, spectrum, c.t, heights);
        EXPECT_EQ(kicks, c.kicked ? bit(c.band) : 0u);
        EXPECT_NEAR(heights[c.band], c.height, 1e-6);
        EXPECT_NEAR(state.start[c.band], c.after.start, 1e-6);
        EXPECT_NEAR(state.velocity[c.band], c.after.velocity, 1e-6);
        EXPECT_NEAR(state.base[c.band], c.after.base, 1e-6);
        for (int i = 0; i < SyncRules::kBands; ++i) {
            if (i == c.band) continue;
            EXPECT_EQ(heights[i], 0.0f) << "band " << i;
            EXPECT_EQ(state.start[i], c.t) << "band " << i;
        }
    }
}

TEST(SyncRulesTest, BandKicksMatchTheBounceStep) {
    float spectrum[256] = {};
    spectrum[0] = 0.07f;   // weighted 0.14
    spectrum[4] = 0.02f;   // weighted 0.12: no kick
    spectrum[9] = 0.2f;
    spectrum[16] = 1.0f;   // beyond the bands
    SyncRules::BandState state;
    float heights[SyncRules::kBands];
    EXPECT_EQ(SyncRules::bandKicks(spectrum), bit(0) | bit(9));
    EXPECT_EQ(SyncRules::bandBounceStep(state, spectrum, 0.0f, heights), bit(0) | bit(9));
}

}  // namespace
