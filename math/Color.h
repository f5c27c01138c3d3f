#pragma once

#include <cstdint>

// Four bytes: red, green, blue and a fourth byte. Copying copies red, green and blue only.
class Color {
public:
    static constexpr float kByteToFloat = 0.003921569f;  // 1/255, turns a byte into 0..1

    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    Color() = default;
    Color(const Color& o) : r(o.r), g(o.g), b(o.b) {}
    Color& operator=(const Color& o) { r = o.r; g = o.g; b = o.b; return *this; }

    // Each value is cut to its low 8 bits (300 becomes 44); the fourth byte becomes 0.
    void set(int red, int green, int blue) {
        r = static_cast<std::uint8_t>(red); g = static_cast<std::uint8_t>(green);
        b = static_cast<std::uint8_t>(blue); a = 0;
    }
    // Red in the low byte, then green, blue, and the fourth byte in the high byte.
    void setPacked(std::uint32_t packed) {
        r = packed & 0xff; g = (packed >> 8) & 0xff; b = (packed >> 16) & 0xff; a = packed >> 24;
    }
    void clear() { r = g = b = a = 0; }
    float red() const { return r * kByteToFloat; }
    float green() const { return g * kByteToFloat; }
    float blue() const { return b * kByteToFloat; }
    float fourth() const { return a * kByteToFloat; }
};
