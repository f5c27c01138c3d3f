/*
 * Puts the eye on a fixed unit direction through the origin, at a time-dependent signed distance;
 * up stays +y.
 */
#include "effects/DollyCamera.h"

#include <cmath>

DollyCamera::DollyCamera(float distance, const Vec3& coeff, const Vec3& direction)
    : distance_(distance), coeff_(coeff), direction_(direction) {
    direction_.normalize();
}

Vec3 DollyCamera::position(float t) const {
    // With distance 10, coeff (0, 1, 0) and t = 2, d is -12.
    const double d = -(static_cast<double>(distance_) + coeff_.x + coeff_.y * static_cast<double>(t) +
                       coeff_.z * std::log(1.0 + t));
    return Vec3(static_cast<float>(d * direction_.x), static_cast<float>(d * direction_.y),
                static_cast<float>(d * direction_.z));
}

Vec3 DollyCamera::up(float) const { return Vec3(0, 1, 0); }
