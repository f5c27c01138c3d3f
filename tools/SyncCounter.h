#pragma once
// Replays, one spectrum frame at a time, the music-sync rules that the effects apply, so a
// tool can say how a piece of music will drive the show.
//
// - Beat (scene player): of bins 0..15, count those with (i + 2) * s[i] > 0.45; a count of
//   1 or 2 is a beat when more than 0.1 s have passed since the last beat. The last beat
//   time starts at 0 and follows the time down if the time goes backwards.
// - Camera switch (synced scenes): s[1] > 0.05 when more than 1.2 s have passed since the
//   last switch; the switch time starts at 0 and becomes the time of each switch.
// - Band kick (bouncing bands): band i kicks on every frame on which (i + 2) * s[i] > 0.12.

#include <cstdint>

#include "audio/SyncRules.h"

class SyncCounter {
public:
    static constexpr int kBands = 16;               // bins the rules look at
    // Thresholds are doubles: the 32-bit levels and time differences are compared with
    // them as written, after promotion (so a level of 0.05f, a little above 0.05, passes).
    static constexpr double kBeatLevel = 0.45;      // weighted level a beat bin must pass
    static constexpr double kBeatGap = 0.1;         // seconds between beats, at least
    static constexpr double kSwitchLevel = 0.05;    // bin 1 level a camera switch must pass
    static constexpr double kSwitchGap = 1.2;       // seconds between switches, at least
    static constexpr double kBandLevel = 0.12;      // weighted level a band kick must pass

    // What fired on one frame.
    struct Frame {
        bool beat = false;
        bool cameraSwitch = false;
        std::uint32_t bandKicks = 0;   // bit i set: band i kicked
        std::uint32_t bandOnsets = 0;  // bit i set: band i kicked and had not on the frame before
    };

    // Number of bins 0..15 whose weighted level (i + 2) * s[i] is above 0.45.
    static int loudBins(const float* spectrum) { return loudBeatBins(spectrum); }

    // Applies the rules to the spectrum (at least kBands values) at time t (seconds) and
    // advances the rules' state.
    Frame step(const float* spectrum, float t) {
        Frame f;
        f.beat = beatStep(beat_, spectrum, t);  // the scene player's own rule
        const float sinceSwitch = t - switchTime_;
        if (spectrum[1] > kSwitchLevel && sinceSwitch > kSwitchGap) {
            f.cameraSwitch = true;
            switchTime_ = t;
        }
        for (int i = 0; i < kBands; ++i) {
            const float level = static_cast<float>(i + 2) * spectrum[i];
            if (level > kBandLevel) f.bandKicks |= 1u << i;
        }
        f.bandOnsets = f.bandKicks & ~previousKicks_;
        previousKicks_ = f.bandKicks;
        return f;
    }

private:
    BeatState beat_;                     // time of the last beat
    float switchTime_ = 0.0f;            // seconds, time of the last camera switch
    std::uint32_t previousKicks_ = 0;    // band kick bits of the frame before
};
