/*
 * Feeds scripted frames, each a time and a few nonzero spectrum bins, into one `SyncReplay` per
 * script and checks the four things `step` reports firing on each frame. Frames within a script
 * share the replay's state, so their order matters: gaps since the last beat or camera switch, and
 * the previous frame's kicks, decide later results.
 */
#include "audio/SyncReplay.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// One frame fed to the replay and what should fire on it.
struct FrameCase {
    // Times need not rise: one script jumps from 9.5 s back to 2.0 s.
    float t;                                     // seconds
    std::vector<std::pair<int, float>> bins;     // bin -> raw magnitude; all others 0
    bool beat;
    bool cameraSwitch;
    // Bit i set means band i kicks on this frame.
    std::uint32_t bandKicks;
    // Kicking bands that did not kick on the frame before, e.g. kicks bit(15)|bit(7) after bit(15)
    // gives onsets bit(7).
    std::uint32_t bandOnsets;
};

struct Script {
    const char* name;
    std::vector<FrameCase> frames;  // fed in order to one fresh replay
};

// Only valid for i from 0 to 31, the width of the masks.
constexpr std::uint32_t bit(int i) { return 1u << i; }

// Magnitudes whose weighted level (i + 2) * s[i] is clearly above each rule's level.
constexpr float kLoud0 = 0.3f;     // bin 0: weighted 0.6, a beat bin
constexpr float kLoud1 = 0.2f;     // bin 1: weighted 0.6, a beat bin and over the switch level
constexpr float kLoud2 = 0.15f;    // bin 2: weighted 0.6

// Each script runs on a fresh replay, so clocks from one script never reach the next.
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

TEST(SyncReplayTest, ReplaysTheRulesFrameByFrame) {
    for (const Script& script : kScripts) {
        SCOPED_TRACE(script.name);
        SyncReplay replay;
        for (std::size_t k = 0; k < script.frames.size(); ++k) {
            const FrameCase& c = script.frames[k];
            SCOPED_TRACE("frame " + std::to_string(k) + " at t = " + std::to_string(c.t));
            // Zero-filled so only the listed bins are nonzero; every listed bin must be below 256.
            float spectrum[256] = {};
            for (const auto& [bin, value] : c.bins) spectrum[bin] = value;
            // The frame's result is compared field by field so a failure names which rule
            // misfired.
            const SyncReplay::Frame fired = replay.step(spectrum, c.t);
            EXPECT_EQ(fired.beat, c.beat);
            EXPECT_EQ(fired.cameraSwitch, c.cameraSwitch);
            EXPECT_EQ(fired.bandKicks, c.bandKicks);
            EXPECT_EQ(fired.bandOnsets, c.bandOnsets);
        }
    }
}

}  // namespace
