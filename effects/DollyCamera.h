#pragma once

#include "effects/CameraPath.h"

// Flies along a line through the origin: the eye is at
// -(distance + c0 + c1 t + c2 ln(1 + t)) * direction, with direction normalised once here.
class DollyCamera : public CameraPath {
public:
    DollyCamera(float distance, const Vec3& coeff, const Vec3& direction);
    Vec3 position(float t) const override;
    Vec3 up(float t) const override;

private:
    float distance_;
    Vec3 coeff_;
    Vec3 direction_;  // unit length
};
