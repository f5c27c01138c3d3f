/*
 * Builds images whose pixel vector always holds exactly width * height words, with negative
 * dimensions clamped to zero.
 */
#include "render/Image.h"

#include <utility>

Image::Image(int width, int height)
    : width(width > 0 ? width : 0), height(height > 0 ? height : 0) {
    pixels.assign(pixelCount(), 0u);
}

// A longer vector is cut down and a shorter one is padded with zero words. In the body the
// parameter shadows the moved-from member, hence this->.
Image::Image(int width, int height, std::vector<std::uint32_t> pixels)
    : pixels(std::move(pixels)), width(width > 0 ? width : 0), height(height > 0 ? height : 0) {
    this->pixels.resize(pixelCount(), 0u);  // never shorter than the dimensions claim
}

std::size_t Image::pixelCount() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}
