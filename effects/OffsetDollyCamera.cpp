/*
 * Places the eye on a line through the origin, at a signed distance that changes with time, with
 * world Y as the up vector.
 */
#include "effects/OffsetDollyCamera.h"

#include <cmath>

OffsetDollyCamera::OffsetDollyCamera(float distance, const Vec3& coeff, const Vec3& direction,
                                     float offset)
    : distance_(distance), offset_(offset), coeff_(coeff), direction_(direction) {
    // position() scales this vector by a distance, so it must be unit length for d to be the eye's
    // distance from the origin.
    direction_.normalize();
}

Vec3 OffsetDollyCamera::position(float t) const {
    // Worked in double: with distance 10, coeff (0, 1, 0), offset 2 and t 3, d is 10 + 0 + 3 + 0 -
    // 2 = 11; for t at or below -1 the log term is NaN or minus infinity.
    const double d = static_cast<double>(distance_) + coeff_.x + coeff_.y * static_cast<double>(t) +
                     coeff_.z * std::log(1.0 + t) - offset_;
    return Vec3(static_cast<float>(d * direction_.x), static_cast<float>(d * direction_.y),
                static_cast<float>(d * direction_.z));
}

Vec3 OffsetDollyCamera::up(float) const { return Vec3(0, 1, 0); }
