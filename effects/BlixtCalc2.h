#pragma once

#include "effects/ParticleCalculator.h"

// A knotted ring that flies across the view.
class BlixtCalc2 : public ParticleCalculator {
public:
    Vec3 particlePosition(float index, float count, float t) const override;
    float pointSize(float t) const override;
    Vec3 cloudPosition(float t) const override;
    std::string typeName() const override;
    Vec3 cloudOrientation(float t) const override;
};
