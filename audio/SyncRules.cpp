#include "audio/SyncRules.h"

namespace SyncRules {

namespace {

// The weighted level of bin i: float((i + 2) * s[i]).
float weighted(const float* spectrum, int i) { return static_cast<float>(i + 2) * spectrum[i]; }

}  // namespace

int loudBins(const float* spectrum) {
    int count = 0;
    for (int i = 0; i < kBands; ++i)
        if (weighted(spectrum, i) > kBeatLevel) ++count;
    return count;
}

bool beatStep(BeatState& state, const float* spectrum, float t) {
    if (t < state.lastBeatTime) state.lastBeatTime = t;
    const int loud = loudBins(spectrum);
    const float since = t - state.lastBeatTime;
    if (loud > 0 && loud < 3 && since > kBeatGap) {
        state.lastBeatTime = t;
        return true;
    }
    return false;
}

float beatSceneTime(const BeatState& state, float t) {
    const float since = t - state.lastBeatTime;
    return static_cast<float>(t + 2.0 / (2.0 * since + 1.0));
}

bool cameraSwitchDue(const float* spectrum, float t, float switchTime) {
    const float since = t - switchTime;
    return spectrum[1] > kSwitchLevel && since > kSwitchGap;
}

std::uint32_t bandBounceStep(BandState& state, const float* spectrum, float t, float* heights) {
    std::uint32_t kicks = 0;
    for (int i = 0; i < kBands; ++i) {
        const float level = weighted(spectrum, i);
        const float f = t - state.start[i];
        const float h = static_cast<float>(f * state.velocity[i] + state.base[i] - 1.5 * f * f);
        heights[i] = h;
        if (level > kBandLevel) {
            state.start[i] = t;
            state.velocity[i] = static_cast<float>((level - 0.12) * 2.0 + 0.2);
            state.base[i] = static_cast<float>(0.9 * h);
            kicks |= 1u << i;
        }
        if (h < 0.0f) {
            state.start[i] = t;
            state.base[i] = 0.0f;
            state.velocity[i] = static_cast<float>(0.8 * state.velocity[i]);
        }
    }
    return kicks;
}

std::uint32_t bandKicks(const float* spectrum) {
    std::uint32_t kicks = 0;
    for (int i = 0; i < kBands; ++i)
        if (weighted(spectrum, i) > kBandLevel) kicks |= 1u << i;
    return kicks;
}

Frame replayStep(ReplayState& state, const float* spectrum, float t) {
    Frame frame;
    frame.beat = beatStep(state.beat, spectrum, t);
    if (cameraSwitchDue(spectrum, t, state.switchTime)) {
        frame.cameraSwitch = true;
        state.switchTime = t;
    }
    frame.bandKicks = bandKicks(spectrum);
    frame.bandOnsets = frame.bandKicks & ~state.previousKicks;
    state.previousKicks = frame.bandKicks;
    return frame;
}

}  // namespace SyncRules
