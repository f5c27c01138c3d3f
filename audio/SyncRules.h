#pragma once
// The music-sync rules the synced scenes share, as pure functions over plain state, so the
// effects and the tools apply exactly the same rule.
//
// - Camera switch: a switch is due when spectrum[1] > 0.05 and more than 1.2 s have passed
//   since the last switch.
// - Band bounce: each of the bands 0..15 is a ball thrown up by its own spectrum value and
//   pulled back by gravity; a kick ((i + 2) * s[i] > 0.12) throws it again from 0.9 of its
//   current height, a landing (height below 0) restarts it from 0 with 80 % of its velocity.

struct SyncRules {
    static constexpr int kBands = 16;              // bands that bounce
    // Thresholds are doubles: 32-bit levels and time differences are compared with them
    // as written, after promotion.
    static constexpr double kSwitchLevel = 0.05;   // spectrum[1] a switch must pass
    static constexpr double kSwitchGap = 1.2;      // seconds between switches, at least
    static constexpr double kBandLevel = 0.12;     // weighted level a band kick must pass
};

// State of the bouncing bands, all 0 at the start.
struct BandBounceState {
    float start[SyncRules::kBands] = {};     // time of the band's last throw or landing
    float velocity[SyncRules::kBands] = {};  // upward speed at that time
    float base[SyncRules::kBands] = {};      // height at that time
};

// True when the camera switch is due at time t for a last switch at switchTime.
bool cameraSwitchDue(const float* spectrum, float t, float switchTime);

// One band's step at time t: returns its height at t under the state as it was, then
// applies a kick and then a landing to the state. The caller draws with the returned
// height, so a band may be drawn once slightly below 0 on the frame it lands.
// band must lie in 0..15; spectrum holds at least 16 values.
float bandBounceStep(BandBounceState& state, int band, const float* spectrum, float t);

// - Beat (scene player): of the bins 0..15, count those with (i + 2) * s[i] > 0.45; a count
//   of 1 or 2 is a beat when more than 0.1 s have passed since the last beat (a broadband
//   burst that lights three or more bins is none). The last beat time starts at 0 and follows
//   the time down when the time goes backwards. The scene time runs ahead of the time by
//   2 / (2 (t - lastBeat) + 1): 2 s right after a beat, fading as the beat recedes.
struct BeatRule {
    static constexpr int kBins = 16;            // bins the rule looks at
    static constexpr double kLevel = 0.45;      // weighted level a loud bin must pass
    static constexpr double kGap = 0.1;         // seconds between beats, at least
};

// State of the beat rule; the last beat is at time 0 at the start.
struct BeatState {
    float lastBeatTime = 0;  // seconds
};

// Number of bins 0..15 whose weighted level (i + 2) * spectrum[i] is above 0.45.
int loudBeatBins(const float* spectrum);

// One frame of the beat rule at time t (spectrum holds at least 16 values): first the last
// beat time follows t down if t lies before it, then a beat sets it to t. True on a beat.
bool beatStep(BeatState& state, const float* spectrum, float t);

// The scene time for time t under the state: t + 2 / (2 (t - lastBeatTime) + 1).
float beatSceneTime(const BeatState& state, float t);
