/*
 * Declares a calculator that overrides all five pure virtuals of ParticleCalculator and keeps the
 * base weight of 1.
 */
#pragma once

#include "effects/ParticleCalculator.h"

// A pulsing, tumbling flower.
class ShitCalc : public ParticleCalculator {
public:
    Vec3 particlePosition(float index, float count, float t) const override;
    float pointSize(float t) const override;
    Vec3 cloudPosition(float t) const override;
    std::string typeName() const override;
    Vec3 cloudOrientation(float t) const override;
};
