/*
 * Falls back to the default rate and clamps frames at zero.
 */
#include "app/FixedStepClock.h"

#include <cmath>

FixedStepClock::FixedStepClock(double fps) : fps_(std::isfinite(fps) && fps > 0.0 ? fps : kDefaultFps) {}

void FixedStepClock::setFrame(std::int64_t k) { frame_ = k < 0 ? 0 : k; }
