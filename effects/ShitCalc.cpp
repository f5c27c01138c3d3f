/*
 * Places each particle of a flower-shaped cloud in closed form from its share of the circle and
 * the time; point size and spin also depend only on t.
 */
#include "effects/ShitCalc.h"

#include <cmath>

Vec3 ShitCalc::particlePosition(float index, float count, float t) const {
    // f is the particle's angle around the circle: with count 4, index 0 gives 0 and index 1 gives
    // π/2.
    const double f = 2.0 * M_PI * index / count;
    const double p = t + f;
    // q, cos p, h and w are kept as 32-bit floats by the formula.
    const float q = static_cast<float>(32.0 * f + t);
    const float cosP = static_cast<float>(std::cos(p));
    // h becomes the z coordinate and also feeds back into the radius w below.
    const float h = static_cast<float>(4.0 * std::sin(q) * (5.0 * cosP + 8.0));
    const float w = static_cast<float>(
        (2.0 * (std::cos(6.0 * t) + 1.0) * std::cos(3.0 * f + 4.0 * t) + 2.0 * std::cos(q) +
         4.0 * std::sin(t) + 12.0) *
        (0.5 * std::cos(h + static_cast<double>(t)) + 0.8));
    return Vec3(static_cast<float>(w * std::cos(p)), static_cast<float>(w * std::sin(p)), h);
}

// The size swings between 200 and 1400 around a centre of 800.
float ShitCalc::pointSize(float t) const { return static_cast<float>(600.0 * std::sin(t) + 800.0); }

Vec3 ShitCalc::cloudPosition(float) const { return Vec3(0, 0, 0); }

std::string ShitCalc::typeName() const { return "ShitCalc"; }

// Spins 40, 80 and 120 degrees per second about X, Y and Z, so at t = 1.5 the orientation is (60,
// 120, 180).
Vec3 ShitCalc::cloudOrientation(float t) const {
    return Vec3(static_cast<float>(40.0 * t), static_cast<float>(80.0 * t),
                static_cast<float>(120.0 * t));
}
