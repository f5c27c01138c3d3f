#pragma once

#include "effects/CameraPath.h"

// Swings on an arc of radius r, with s = amplitude * sin(frequency * t):
//   mode 0: (0, r sin s, r cos s)          up (0, 1, 0)
//   mode 1: (r sin s, 0, r cos s)          up (0, 1, 0)
//   mode 2: (r (1 + 0.2 sin t), 0, r (1 + 0.2 cos t)), a circle of radius 0.2 r about
//           (r, 0, r), with the rolling up vector (cos t, sin t, 0.8 cos 2t)
//   other:  the origin                     up (0, 1, 0)
class SwingCamera : public CameraPath {
public:
    SwingCamera(float radius, float frequency, float amplitude, int mode);
    Vec3 position(float t) const override;
    Vec3 up(float t) const override;

private:
    float radius_;
    float frequency_;
    float amplitude_;
    int mode_;
};
