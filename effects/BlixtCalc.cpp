#include "effects/BlixtCalc.h"

#include <cmath>

// Values the formula keeps as 32-bit floats are narrowed where they are computed; the rest
// runs in double.
Vec3 BlixtCalc::particlePosition(float index, float count, float t) const {
    const double pi = M_PI;
    const double u = static_cast<double>(index) / count;
    const double a = 16.0 * pi * u + 4.0 * t;
    const float f = static_cast<float>(0.5 * (std::sin(4.0 * pi * u - 2.0 * t) + 1.0) +
                                       0.07 * std::sin(32.0 * pi * u - 2.0 * t));
    const float x = static_cast<float>(f * std::cos(a));
    // The second term puts particle i of 8 on layer i: heights -0.4, -0.3, ..., 0.3.
    const float y = static_cast<float>(0.2 * std::sin(48.0 * pi * u - 4.0 * t) +
                                       0.1 * (-4.0 - std::trunc(-8.0 * u)));
    const float g = static_cast<float>(std::sqrt(static_cast<double>(x) * x +
                                                 static_cast<double>(y) * y));
    const double b = std::atan2(y, x) + 2.0 * t;
    return Vec3(static_cast<float>(g * std::cos(b)), static_cast<float>(g * std::sin(b)),
                static_cast<float>(f * std::sin(a) - 2.0));
}

float BlixtCalc::pointSize(float) const { return 0.08f; }

Vec3 BlixtCalc::cloudPosition(float) const { return Vec3(0, 0, 0); }

std::string BlixtCalc::typeName() const { return "BlixtCalc"; }

Vec3 BlixtCalc::cloudOrientation(float) const { return Vec3(0, 0, 0); }
