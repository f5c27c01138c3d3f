/*
 * Evaluates the beat, camera-switch and band rules once per spectrum frame, keeping the previous
 * frame's kicks.
 */
#include "audio/SyncReplay.h"

std::uint32_t SyncReplay::bandKicks(const float* spectrum) {
    std::uint32_t kicks = 0;
    for (int i = 0; i < SyncRules::kBands; ++i) {
        // Higher bands are weighted up before the one threshold: band 0 counts double, band 3 five
        // times.
        const float level = static_cast<float>(i + 2) * spectrum[i];
        if (level > SyncRules::kBandLevel) kicks |= 1u << i;
    }
    return kicks;
}

SyncReplay::Frame SyncReplay::step(const float* spectrum, float t) {
    Frame frame;
    frame.beat = beatStep(beat_, spectrum, t);
    if (cameraSwitchDue(spectrum, t, switchTime_)) {
        frame.cameraSwitch = true;
        switchTime_ = t;
    }
    frame.bandKicks = bandKicks(spectrum);
    frame.bandOnsets = frame.bandKicks & ~previousKicks_;
    previousKicks_ = frame.bandKicks;
    return frame;
}
