#pragma once

#include <string>

#include "math/Vec3.h"

// A closed-form particle motion: where particle index of count sits at time t (seconds),
// and the point size, position and orientation (degrees about X, Y, Z) of the whole cloud.
// Calculators hold no state, so a frame depends only on t.
class ParticleCalculator {
public:
    virtual ~ParticleCalculator() = default;

    virtual Vec3 particlePosition(float index, float count, float t) const = 0;
    virtual float pointSize(float t) const = 0;
    virtual Vec3 cloudPosition(float t) const = 0;
    // Always 1; nothing in the drawing reads it.
    virtual float weight(float t) const { return 1.0f; }
    virtual std::string typeName() const = 0;
    virtual Vec3 cloudOrientation(float t) const = 0;
};
