/*
 * Turns an injectable tick counter into seconds since start(); the default counter is steady_clock
 * in nanoseconds.
 */
#include "app/WallClock.h"

#include <chrono>

WallClock::WallClock(TickSource ticks, std::int64_t frequency) : ticks_(ticks), frequency_(frequency) {}

std::int64_t WallClock::steadyTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void WallClock::start() {
    start_ = ticks_();
    started_ = true;
}

double WallClock::now() const {
    if (!started_) return 0.0;
    // Example: 1500000000 ticks past start at 1e9 per second gives 1.5.
    return static_cast<double>(ticks_() - start_) / static_cast<double>(frequency_);
}
