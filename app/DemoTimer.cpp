#include "app/DemoTimer.h"

#include <chrono>

DemoTimer::DemoTimer(TickSource ticks, std::int64_t frequency)
    : ticks_(ticks), frequency_(frequency) {}

std::int64_t DemoTimer::steadyTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void DemoTimer::start() { start_ = ticks_(); }

float DemoTimer::now() const {
    return static_cast<float>(static_cast<double>(ticks_() - start_) /
                              static_cast<double>(frequency_));
}

void DemoTimer::frame(float& t, float& fps) {
    ++frames_;
    if (frames_ % 32 == 0) {
        frames_ = 0;
        epoch_ = now();
    }
    t = now();
    // Right after a reset the count is 0, so every 32nd frame shows a rate of 0. The epoch is
    // rounded to float and may lie a few microseconds past this reading late in the show;
    // the rate is then 0 as well, never -0 or a division by zero.
    const double since =
        static_cast<double>(ticks_() - start_) / static_cast<double>(frequency_) - epoch_;
    fps = frames_ > 0 && since > 0 ? static_cast<float>(frames_ / since) : 0.0f;
}
