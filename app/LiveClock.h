#pragma once

#include "framework/ShowClock.h"

// The live mode's show clock: it reads whatever time the live mode last set, the frame's
// time while playing (frozen while paused) and each replayed frame's time during a seek.
class LiveClock : public ShowClock {
public:
    double now() const override { return t_; }
    void set(double t) { t_ = t > 0 ? t : 0; }

private:
    double t_ = 0;
};
