#pragma once

#include "effects/CameraPath.h"

// Flies along a line through the origin from the side opposite its direction: the eye is at
// (distance + c0 + c1 t + c2 ln(1 + t) - offset) * direction, direction normalised once here.
class OffsetDollyCamera : public CameraPath {
public:
    OffsetDollyCamera(float distance, const Vec3& coeff, const Vec3& direction, float offset);
    Vec3 position(float t) const override;
    Vec3 up(float t) const override;

private:
    float distance_;
    float offset_;
    Vec3 coeff_;
    Vec3 direction_;  // unit length
};
