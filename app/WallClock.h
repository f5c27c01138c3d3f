#pragma once

#include <cstdint>

#include "framework/ShowClock.h"

// The clock of the live show: the seconds of a monotonic tick counter since start().
class WallClock : public ShowClock {
public:
    // Ticks of the monotonic clock and their rate; replaceable for tests.
    using TickSource = std::int64_t (*)();

    explicit WallClock(TickSource ticks = &steadyTicks, std::int64_t frequency = kSteadyFrequency);

    // Takes the start count: time 0 is now.
    void start();
    // (ticks now - start count) / frequency, read from the tick source once; 0 before start().
    double now() const override;

    static std::int64_t steadyTicks();                            // std::chrono::steady_clock
    static constexpr std::int64_t kSteadyFrequency = 1000000000;  // its ticks per second

private:
    TickSource ticks_;
    std::int64_t frequency_;  // ticks per second
    std::int64_t start_ = 0;  // tick count at time 0
    bool started_ = false;
};
