#pragma once

#include "math/Vec3.h"

// Where a synced scene's eye is at path time t (seconds since the camera was switched to),
// and its up vector; the eye always looks at the origin.
class CameraPath {
public:
    virtual ~CameraPath() = default;
    virtual Vec3 position(float t) const = 0;
    virtual Vec3 up(float t) const = 0;
};
