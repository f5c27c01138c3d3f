#include "app/DemoTimer.h"

DemoTimer::DemoTimer(const ShowClock& clock) : clock_(&clock) {}

DemoTimer::DemoTimer(TickSource ticks, std::int64_t frequency)
    : own_(std::make_unique<WallClock>(ticks, frequency)), clock_(own_.get()) {}

DemoTimer::~DemoTimer() = default;

void DemoTimer::start() {
    if (own_) own_->start();
}

float DemoTimer::now() const { return static_cast<float>(clock_->now()); }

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
    const double since = clock_->now() - epoch_;
    fps = frames_ > 0 && since > 0 ? static_cast<float>(frames_ / since) : 0.0f;
}
