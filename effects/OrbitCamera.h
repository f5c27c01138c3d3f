#pragma once

#include "effects/CameraPath.h"

// Circles the vertical axis: (radius cos(speed t), height, radius sin(speed t)).
class OrbitCamera : public CameraPath {
public:
    OrbitCamera(float radius, float height, float speed);
    Vec3 position(float t) const override;
    Vec3 up(float t) const override;

private:
    float radius_;
    float height_;
    float speed_;
};
