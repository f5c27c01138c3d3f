#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded picture: width x height 32-bit words, rows back to back with no gap.
// Each word is alpha << 24 | red << 16 | green << 8 | blue, stored little-endian, so the
// bytes of a pixel lie in memory as blue, green, red, alpha. Which row comes first depends
// on the loader that produced the image. The image owns its pixels.
class Image {
public:
    Image() = default;
    // A width x height image with every word zero.
    Image(int width, int height);
    // Takes over pixels, which must hold width * height words.
    Image(int width, int height, std::vector<std::uint32_t> pixels);

    // Number of pixels, width * height (0 for an empty image).
    std::size_t pixelCount() const;
    // The pixel bytes, 4 per pixel, in memory order.
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(pixels.data()); }
    const std::uint8_t* bytes() const {
        return reinterpret_cast<const std::uint8_t*>(pixels.data());
    }

    std::vector<std::uint32_t> pixels;  // width * height words, layout above
    int width = 0;                      // pixels per row, >= 0
    int height = 0;                     // rows, >= 0
};
