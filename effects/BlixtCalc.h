#pragma once

#include "effects/ParticleCalculator.h"

// A flickering ring band, eight layers high, turning about the view axis.
class BlixtCalc : public ParticleCalculator {
public:
    Vec3 particlePosition(float index, float count, float t) const override;
    float pointSize(float t) const override;
    Vec3 cloudPosition(float t) const override;
    std::string typeName() const override;
    Vec3 cloudOrientation(float t) const override;
};
