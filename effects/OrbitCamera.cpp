/*
 * Moves the eye on a horizontal circle around the Y axis at a fixed height, with world Y as the
 * constant up vector.
 */
#include "effects/OrbitCamera.h"

#include <cmath>

OrbitCamera::OrbitCamera(float radius, float height, float speed)
    : radius_(radius), height_(height), speed_(speed) {}

Vec3 OrbitCamera::position(float t) const {
    // The angle is in radians, so speed 0.5 makes one full turn every 4π, about 12.6 seconds.
    const double a = static_cast<double>(speed_) * t;
    return Vec3(static_cast<float>(radius_ * std::cos(a)), height_,
                static_cast<float>(radius_ * std::sin(a)));
}

Vec3 OrbitCamera::up(float) const { return Vec3(0, 1, 0); }
