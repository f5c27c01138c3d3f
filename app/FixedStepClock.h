#pragma once

#include <cstdint>

#include "framework/ShowClock.h"

// A clock that a driver steps frame by frame instead of one that runs by itself: frame k
// is at k / fps seconds, whatever the time the frames take to draw. Capture and seeking
// drive the show with it.
class FixedStepClock : public ShowClock {
public:
    // fps: frames per second; a value that is not a positive finite number gives kDefaultFps.
    explicit FixedStepClock(double fps = kDefaultFps);

    // Goes to frame k; a negative k is frame 0.
    void setFrame(std::int64_t k);
    // Goes to the next frame.
    void advance() { ++frame_; }
    std::int64_t frame() const { return frame_; }
    double fps() const { return fps_; }
    // frame / fps seconds.
    double now() const override { return static_cast<double>(frame_) / fps_; }

    static constexpr double kDefaultFps = 60.0;

private:
    double fps_;
    std::int64_t frame_ = 0;
};
