#pragma once

// Three 32-bit floats: positions, directions, rotation angles (degrees) and scale factors.
// Arithmetic runs in double precision and is stored back as float.
class Vec3 {
public:
    float x = 0, y = 0, z = 0;

    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void clear() { x = y = z = 0; }
    void set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
    // Component by index: 0 gives x, 1 gives y, any other index gives z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    void add(const Vec3& o) {
        x = static_cast<float>(double(x) + o.x);
        y = static_cast<float>(double(y) + o.y);
        z = static_cast<float>(double(z) + o.z);
    }
    void multiply(float f) {
        x = static_cast<float>(double(x) * f);
        y = static_cast<float>(double(y) * f);
        z = static_cast<float>(double(z) * f);
    }
    // result = this - o
    void subtract(const Vec3& o, Vec3& result) const {
        result.set(static_cast<float>(double(x) - o.x), static_cast<float>(double(y) - o.y),
                   static_cast<float>(double(z) - o.z));
    }
    // result = this x o
    void cross(const Vec3& o, Vec3& result) const {
        const double rx = double(y) * o.z - double(z) * o.y;
        const double ry = double(z) * o.x - double(x) * o.z;
        const double rz = double(x) * o.y - double(y) * o.x;
        result.set(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz));
    }
    // Scales to unit length; a zero vector is not tested for (yields non-finite values).
    void normalize();
};
