/*
 * Scales (u, v) to unit length in double precision: (3, 4) becomes (0.6, 0.8).
 */
#include "math/Vec2.h"

#include <cmath>

void Vec2::normalize() {
    double inv = 1.0 / std::sqrt(double(u) * u + double(v) * v);
    u = static_cast<float>(u * inv);
    v = static_cast<float>(v * inv);
}
