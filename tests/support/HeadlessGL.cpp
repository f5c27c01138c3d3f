/*
 * Copies the whole frame into a new vector, which is empty when ok() is false.
 */
#include "tests/support/HeadlessGL.h"

std::vector<std::uint8_t> HeadlessGL::readPixels() const {
    std::vector<std::uint8_t> pixels;
    if (!ok()) return pixels;
    pixels.resize(frameBytes());
    readPixels(pixels.data(), pixels.size());
    return pixels;
}
