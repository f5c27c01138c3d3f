#pragma once

// Texture coordinates (u, v) as 32-bit floats.
class Vec2 {
public:
    float u = 0, v = 0;

    Vec2() = default;
    Vec2(float u_, float v_) : u(u_), v(v_) {}
    void set(float u_, float v_) { u = u_; v = v_; }
    void clear() { u = v = 0; }
    // Scales to unit length; a zero vector is not tested for.
    void normalize();
};
