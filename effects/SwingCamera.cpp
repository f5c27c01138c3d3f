/*
 * Picks one of three camera motions by mode: a swing on a vertical or a horizontal arc of fixed
 * radius, or a small circle with a rolling up vector.
 */
#include "effects/SwingCamera.h"

#include <cmath>

SwingCamera::SwingCamera(float radius, float frequency, float amplitude, int mode)
    : radius_(radius), frequency_(frequency), amplitude_(amplitude), mode_(mode) {}

Vec3 SwingCamera::position(float t) const {
    const double r = radius_;
    // s is the swing angle in radians and stays within plus or minus amplitude; amplitude 0.5 and
    // frequency 2 give s = 0.5 sin 2t.
    const double s = amplitude_ * std::sin(static_cast<double>(frequency_) * t);
    switch (mode_) {
        case 0:
            return Vec3(0, static_cast<float>(r * std::sin(s)), static_cast<float>(r * std::cos(s)));
        case 1:
            return Vec3(static_cast<float>(r * std::sin(s)), 0, static_cast<float>(r * std::cos(s)));
        case 2:
            // Mode 2 ignores frequency and amplitude and always moves with the raw t.
            return Vec3(static_cast<float>(r * (1.0 + 0.2 * std::sin(t))), 0,
                        static_cast<float>(r * (1.0 + 0.2 * std::cos(t))));
        default:
            return Vec3(0, 0, 0);
    }
}

Vec3 SwingCamera::up(float t) const {
    // Only mode 2 rolls the camera; every other mode, unknown ones included, keeps world Y as up.
    if (mode_ != 2) return Vec3(0, 1, 0);
    const double u = t;
    return Vec3(static_cast<float>(std::cos(u)), static_cast<float>(std::sin(u)),
                static_cast<float>(0.8 * std::cos(2.0 * u)));
}
