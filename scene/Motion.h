#pragma once

#include <string>

#include "math/Vec3.h"
#include "scene/MotionChannels.h"

// Moves a scene node: position, orientation (degrees about X, Y, Z) and scaling as nine
// expressions of t. Keys "position.x" .. "scaling.z"; without keys the identity transform
// (position 0, orientation 0, scaling 1).
class Motion : public MotionChannels {
public:
    Motion();

    // Slot 0, 1, 2: triples 0, 1, 2.
    virtual Vec3 position(float t) const { return evaluateTriple(0, t); }
    virtual Vec3 orientation(float t) const { return evaluateTriple(1, t); }
    virtual Vec3 scaling(float t) const { return evaluateTriple(2, t); }

    // Each sets and compiles one triple.
    void setPosition(const std::string& x, const std::string& y, const std::string& z);
    void setOrientation(const std::string& x, const std::string& y, const std::string& z);
    void setScaling(const std::string& x, const std::string& y, const std::string& z);

protected:
    void compileAll() override;  // position, orientation, scaling
};
