/*
 * Places particle index of count at angle d = 2 pi index / count on a ring turning with t, whose
 * radius g mixes three cosines of d and t and whose centre drifts linearly in time; z adds a
 * ripple of 64 waves round the ring.
 */
#include "effects/BlixtCalc2.h"

#include <cmath>

Vec3 BlixtCalc2::particlePosition(float index, float count, float t) const {
    // Index count / 4, for example, gives d = pi / 2.
    const double d = 2.0 * M_PI * index / count;
    const float d3 = static_cast<float>(3.0 * d);    // kept as 32-bit floats by the formula
    const float d64 = static_cast<float>(64.0 * d);
    const double g = 1.2 * std::cos(64.0 * d - t) + 2.0 * (std::cos(124.0 * d - 0.5 * t) + 1.0) +
                     std::cos(d3 - 0.5 * t);
    // The terms without cosines carry the ring's centre along (40 - 4t, 3.4t - 30, 12 - 1.6t).
    return Vec3(static_cast<float>(g * std::cos(d + t) + 40.0 - 4.0 * t),
                static_cast<float>(g * std::sin(d + t) + 3.4 * t - 30.0),
                static_cast<float>(1.6 * std::cos(d3 - 0.25 * t) + 12.0 - 1.6 * t +
                                   12.0 * std::cos(2.0 * t + d64)));
}

float BlixtCalc2::pointSize(float) const { return 400.0f; }

Vec3 BlixtCalc2::cloudPosition(float) const { return Vec3(-3, 3, 0); }

std::string BlixtCalc2::typeName() const { return "BlixtCalc2"; }

Vec3 BlixtCalc2::cloudOrientation(float) const { return Vec3(0, 0, 0); }
