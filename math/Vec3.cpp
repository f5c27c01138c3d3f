/*
 * Scales to unit length in double: (2, 3, 6), length 7, becomes (2/7, 3/7, 6/7).
 */
#include "math/Vec3.h"

#include <cmath>

void Vec3::normalize() {
    double inv = 1.0 / std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    x = static_cast<float>(x * inv);
    y = static_cast<float>(y * inv);
    z = static_cast<float>(z * inv);
}
