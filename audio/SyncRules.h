#pragma once
// The rules by which the music drives the show, one spectrum frame at a time: small pure
// functions over the spectrum (lowest frequency first, at least kBands values) and the time
// in seconds, with the state they carry from frame to frame in plain structs that the caller
// owns. The effects apply them every frame; tools replay them over a whole track.
//
// The thresholds are doubles: the 32-bit levels and time differences are compared with them
// as written, after promotion (so a level of 0.05f, a little above 0.05, passes).

#include <cstdint>

namespace SyncRules {

constexpr int kBands = 16;             // spectrum bins the rules look at
constexpr double kBeatLevel = 0.45;    // weighted level (i + 2) * s[i] a beat bin must pass
constexpr double kBeatGap = 0.1;       // seconds between beats, more than
constexpr double kSwitchLevel = 0.05;  // level of bin 1 a camera switch must pass
constexpr double kSwitchGap = 1.2;     // seconds between camera switches, more than
constexpr double kBandLevel = 0.12;    // weighted level that kicks a band

// ---- Beat (the scene player) -----------------------------------------------------------

struct BeatState {
    float lastBeatTime = 0.0f;  // seconds, time of the last beat
};

// Number of bins 0..15 whose weighted level (i + 2) * s[i] is above kBeatLevel.
int loudBins(const float* spectrum);
// One frame at time t: when t is below the last beat time, that time follows it down first
// (no beat on that frame then). A beat is 1 or 2 loud bins more than kBeatGap after the
// last beat; it moves the last beat time to t. True on a beat.
bool beatStep(BeatState& state, const float* spectrum, float t);
// The scene time at t: t + 2 / (2 (t - lastBeatTime) + 1), two seconds ahead right after a
// beat and falling back to t as the beat recedes.
float beatSceneTime(const BeatState& state, float t);

// ---- Camera switch (the synced scenes) -------------------------------------------------

// True when bin 1 is above kSwitchLevel and more than kSwitchGap seconds have passed since
// switchTime. The caller decides whether a switch moves switchTime to t: some scenes
// restart the new camera's path from the switch, others keep counting from the start.
bool cameraSwitchDue(const float* spectrum, float t, float switchTime);

// ---- Band bounce (the bouncing bands of the synced scenes) -----------------------------

struct BandState {
    float start[kBands] = {};     // seconds, start of each band's current arc
    float velocity[kBands] = {};  // upward speed at the arc's start
    float base[kBands] = {};      // height at the arc's start
};

// One frame at time t for bands 0..15 in turn. Each band's height on this frame,
// h = f v + b - 1.5 f^2 with f = t - start, goes to heights[i] (it may be slightly below 0
// on the frame a band lands). A band whose weighted level is above kBandLevel is kicked: its
// arc restarts at t from 0.9 h with velocity (level - 0.12) * 2 + 0.2. Then, after the kick,
// a band with h below 0 lands: its arc restarts at t from 0 with 0.8 of its velocity (so a
// band kicked on its landing frame keeps 0.8 of the new kick). Returns the bit mask of
// the kicked bands (bit i: band i).
std::uint32_t bandBounceStep(BandState& state, const float* spectrum, float t, float* heights);
// Bit mask of the bands whose weighted level is above kBandLevel (those bandBounceStep
// kicks), with no state.
std::uint32_t bandKicks(const float* spectrum);

// ---- All rules at once, as a tool replays them over a track ----------------------------

// What fired on one frame.
struct Frame {
    bool beat = false;
    bool cameraSwitch = false;
    std::uint32_t bandKicks = 0;   // bit i set: band i kicked
    std::uint32_t bandOnsets = 0;  // bit i set: band i kicked and had not on the frame before
};

struct ReplayState {
    BeatState beat;
    float switchTime = 0.0f;         // seconds, time of the last camera switch
    std::uint32_t previousKicks = 0;  // band kicks of the frame before
};

// Applies the beat rule, the camera-switch test (a switch moves the switch time to t) and
// the band kicks to one frame.
Frame replayStep(ReplayState& state, const float* spectrum, float t);

}  // namespace SyncRules
