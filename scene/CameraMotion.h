#pragma once

#include <string>

#include "math/Vec3.h"
#include "scene/MotionChannels.h"

// Moves the camera: eye position, look-at target and up vector as nine expressions of t.
// Keys "position.x".."position.z", "target.x".."target.z", "up.x".."up.z"; without keys the
// eye is at (0, 0, -30) looking at the origin with +Y up. Triples: 0 position, 1 target, 2 up.
class CameraMotion : public MotionChannels {
public:
    CameraMotion();

    // Slot 0: position (triple 0); slot 1: up (triple 2); slot 2: target (triple 1).
    virtual Vec3 position(float t) const { return evaluateTriple(0, t); }
    virtual Vec3 up(float t) const { return evaluateTriple(2, t); }
    virtual Vec3 target(float t) const { return evaluateTriple(1, t); }

    // Each sets and compiles one triple.
    void setPosition(const std::string& x, const std::string& y, const std::string& z);
    void setUp(const std::string& x, const std::string& y, const std::string& z);
    void setTarget(const std::string& x, const std::string& y, const std::string& z);

protected:
    void compileAll() override;  // position, up, target
};
