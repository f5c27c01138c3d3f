#include "audio/SyncRules.h"

bool cameraSwitchDue(const float* spectrum, float t, float switchTime) {
    const float since = t - switchTime;
    return spectrum[1] > SyncRules::kSwitchLevel && since > SyncRules::kSwitchGap;
}

float bandBounceStep(BandBounceState& state, int band, const float* spectrum, float t) {
    const int i = band;
    const float level = static_cast<float>(i + 2) * spectrum[i];
    const float f = t - state.start[i];
    const float h = static_cast<float>(static_cast<double>(f) * state.velocity[i] + state.base[i] -
                                       1.5 * f * f);
    if (level > SyncRules::kBandLevel) {
        state.start[i] = t;
        state.velocity[i] = static_cast<float>((level - SyncRules::kBandLevel) * 2.0 + 0.2);
        state.base[i] = static_cast<float>(0.9 * h);
    }
    if (h < 0) {
        state.start[i] = t;
        state.base[i] = 0;
        state.velocity[i] = static_cast<float>(0.8 * state.velocity[i]);
    }
    return h;
}
