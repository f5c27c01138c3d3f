#include "math/Vec3.h"

#include <cmath>

void Vec3::add(const Vec3& o) {
    x = static_cast<float>(double(x) + o.x);
    y = static_cast<float>(double(y) + o.y);
    z = static_cast<float>(double(z) + o.z);
}

void Vec3::multiply(float f) {
    x = static_cast<float>(double(x) * f);
    y = static_cast<float>(double(y) * f);
    z = static_cast<float>(double(z) * f);
}

void Vec3::subtract(const Vec3& o, Vec3& result) const {
    result.set(static_cast<float>(double(x) - o.x), static_cast<float>(double(y) - o.y),
               static_cast<float>(double(z) - o.z));
}

void Vec3::cross(const Vec3& o, Vec3& result) const {
    double rx = double(y) * o.z - double(z) * o.y;
    double ry = double(z) * o.x - double(x) * o.z;
    double rz = double(x) * o.y - double(y) * o.x;
    result.set(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz));
}

void Vec3::normalize() {
    double inv = 1.0 / std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    x = static_cast<float>(x * inv);
    y = static_cast<float>(y * inv);
    z = static_cast<float>(z * inv);
}
