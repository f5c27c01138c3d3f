#pragma once
// The sync rules replayed over a track one spectrum frame at a time, as a tool runs them to
// say how a piece of music will drive the show: the beat rule, the camera-switch test (each
// switch moves the switch time, as the scenes that restart their camera path do) and the
// band kicks of the bouncing bands, with the rules themselves taken from SyncRules.

#include <cstdint>

#include "audio/SyncRules.h"

class SyncReplay {
public:
    // What fired on one frame.
    struct Frame {
        bool beat = false;
        bool cameraSwitch = false;
        std::uint32_t bandKicks = 0;   // bit i set: band i kicked
        std::uint32_t bandOnsets = 0;  // bit i set: band i kicked and had not on the frame before
    };

    // Applies the rules to the spectrum (at least SyncRules::kBands values) at time t
    // (seconds) and advances their state.
    Frame step(const float* spectrum, float t);

    // Bit mask of the bands 0..15 that the band bounce step kicks on this spectrum.
    static std::uint32_t bandKicks(const float* spectrum);

private:
    BeatState beat_;                   // the beat rule's state
    float switchTime_ = 0.0f;          // seconds, time of the last camera switch
    std::uint32_t previousKicks_ = 0;  // band kicks of the frame before
};
