#pragma once

#include <cstdint>

// The frame clock: seconds since the start count, and a frame rate averaged over the frames
// since the last reset (every 32 frames).
class DemoTimer {
public:
    // Ticks of the monotonic clock and their rate; replaceable for tests.
    using TickSource = std::int64_t (*)();

    explicit DemoTimer(TickSource ticks = &steadyTicks, std::int64_t frequency = kSteadyFrequency);

    // Takes the start count: time 0 is now.
    void start();
    // One display callback's clock work: counts the frame (reset every 32nd), then gives the
    // frame time t and the frame rate in frames per second since the last reset.
    void frame(float& t, float& fps);
    // Seconds since the start count, as a 32-bit float.
    float now() const;

    static std::int64_t steadyTicks();
    static constexpr std::int64_t kSteadyFrequency = 1000000000;  // ticks per second

private:
    TickSource ticks_;
    std::int64_t frequency_;  // ticks per second
    std::int64_t start_ = 0;  // tick count at time 0
    std::int32_t frames_ = 0; // frames since the last reset, 0..31
    float epoch_ = 0;         // seconds: time of the last reset
};
