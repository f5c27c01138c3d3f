#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// What the TGA reader hands back. The pixels are already in the Image word layout
// (alpha << 24 | red << 16 | green << 8 | blue); 16- and 24-bit input gets alpha 255.
struct TgaImage {
    int bytesPerPixel = 0;              // of the source: 3 for 16- and 24-bit input, 4 for 32-bit
    int width = 0;                      // pixels per row, 1..65535
    int height = 0;                     // rows, 1..65535
    std::vector<std::uint32_t> pixels;  // width * height words
};

// Largest image the reader accepts, in pixels (256 MB of words).
constexpr std::size_t kMaxTgaPixels = std::size_t(1) << 26;

// Reads a TGA file: run-length encoded true colour (type 10) of 24 or 32 bits, and
// uncompressed 16, 24 or 32 bits. Uncompressed 24/32-bit rows are stored bottom-up (the
// file's first row becomes the last row in memory); run-length and 16-bit images keep the
// file's order. Null when the file cannot be opened or read ("Error loading tga file").
std::unique_ptr<TgaImage> Load_TGA(const char* path);

// The same reader over a buffer of size bytes; never reads outside it. Null, after a
// message, for truncated data, an empty or oversized image, or an unsupported run-length
// depth; null without a message for an unsupported uncompressed depth.
std::unique_ptr<TgaImage> Load_TGA_FromMemory(const std::uint8_t* data, std::size_t size);
