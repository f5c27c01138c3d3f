#pragma once

#include <cstdint>
#include <memory>

#include "app/WallClock.h"

class ShowClock;

// The frame clock of the window: the frame time from the show clock, and a frame rate
// averaged over the frames since the last reset (every 32 frames).
class DemoTimer {
public:
    using TickSource = WallClock::TickSource;

    // Reads clock, which the caller starts (a WallClock) or steps (a FixedStepClock).
    explicit DemoTimer(const ShowClock& clock);
    // Reads a wall clock of its own over the given ticks, started by start().
    explicit DemoTimer(TickSource ticks = &steadyTicks, std::int64_t frequency = kSteadyFrequency);
    ~DemoTimer();

    // Starts the timer's own wall clock (time 0 is now); with an outside clock, nothing.
    void start();
    // One display callback's clock work: counts the frame (reset every 32nd), then gives the
    // frame time t and the frame rate in frames per second since the last reset.
    void frame(float& t, float& fps);
    // Seconds of the clock, as a 32-bit float.
    float now() const;
    const ShowClock& clock() const { return *clock_; }

    static std::int64_t steadyTicks() { return WallClock::steadyTicks(); }
    static constexpr std::int64_t kSteadyFrequency = WallClock::kSteadyFrequency;

private:
    std::unique_ptr<WallClock> own_;  // the timer's own clock; null when it reads another
    const ShowClock* clock_;          // the clock read
    std::int32_t frames_ = 0;         // frames since the last reset, 0..31
    float epoch_ = 0;                 // seconds: time of the last reset
};
