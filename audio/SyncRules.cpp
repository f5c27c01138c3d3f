/*
 * Applies the shared music-sync rules as per-frame steps. Callers keep the state between frames
 * and pass in each frame's spectrum and time.
 */
#include "audio/SyncRules.h"

bool cameraSwitchDue(const float* spectrum, float t, float switchTime) {
    const float since = t - switchTime;
    return spectrum[1] > SyncRules::kSwitchLevel && since > SyncRules::kSwitchGap;
}

float bandBounceStep(BandBounceState& state, int band, const float* spectrum, float t) {
    const int i = band;
    const float level = static_cast<float>(i + 2) * spectrum[i];
    const float f = t - state.start[i];
    // Height of a ball thrown from base at speed velocity, with gravity 3. Example: f = 0.5,
    // velocity 1, base 0 gives 0.5 - 0.375 = 0.125.
    const float h = static_cast<float>(static_cast<double>(f) * state.velocity[i] + state.base[i] -
                                       1.5 * f * f);
    if (level > SyncRules::kBandLevel) {
        state.start[i] = t;
        // Example: a weighted level of 0.22 throws at (0.22 - 0.12) * 2 + 0.2 = 0.4.
        state.velocity[i] = static_cast<float>((level - SyncRules::kBandLevel) * 2.0 + 0.2);
        state.base[i] = static_cast<float>(0.9 * h);
    }
    // This runs after a kick. A kick below 0 therefore still lands: base resets to 0 and keeps 80%
    // of the new speed.
    if (h < 0) {
        state.start[i] = t;
        state.base[i] = 0;
        state.velocity[i] = static_cast<float>(0.8 * state.velocity[i]);
    }
    return h;
}

int loudBeatBins(const float* spectrum) {
    int count = 0;
    for (int i = 0; i < BeatRule::kBins; ++i) {
        const float level = static_cast<float>(i + 2) * spectrum[i];
        if (level > BeatRule::kLevel) ++count;
    }
    return count;
}

bool beatStep(BeatState& state, const float* spectrum, float t) {
    if (t < state.lastBeatTime) state.lastBeatTime = t;
    const int loud = loudBeatBins(spectrum);
    const float since = t - state.lastBeatTime;
    if (loud > 0 && loud < 3 && since > BeatRule::kGap) {
        state.lastBeatTime = t;
        return true;
    }
    return false;
}

float beatSceneTime(const BeatState& state, float t) {
    const float since = t - state.lastBeatTime;
    // Example: since = 0 gives t + 2, and since = 0.5 gives t + 1.
    return static_cast<float>(t + 2.0 / (2.0 * since + 1.0));
}
