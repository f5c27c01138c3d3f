#include "render/Load_TGA.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/Output.h"
#include "framework/ReadWholeFile.h"

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::uint32_t kOpaque = 0xFF000000u;
// Most bytes the decoder can use: header, the longest image ID, and the largest image
// coded as one-pixel run-length packets of 32 bits (5 bytes per pixel).
constexpr std::size_t kMaxTgaFileBytes = kHeaderSize + 255 + kMaxTgaPixels * 5;

// A 24-bit pixel (bytes blue, green, red) as an opaque word.
inline std::uint32_t word24(const std::uint8_t* p) {
    return kOpaque | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// A 32-bit pixel (bytes blue, green, red, alpha) as a word.
inline std::uint32_t word32(const std::uint8_t* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;  // little-endian: the bytes already are the word
}

// A 16-bit little-endian value x rrrrr ggggg bbbbb as an opaque word, each channel << 3.
inline std::uint32_t word16(const std::uint8_t* p) {
    const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
    const std::uint32_t r = ((v >> 10) & 31u) << 3;
    const std::uint32_t g = ((v >> 5) & 31u) << 3;
    const std::uint32_t b = (v & 31u) << 3;
    return kOpaque | r << 16 | g << 8 | b;
}

void reportTruncated() { Output::trace("Load_TGA() : file ends before its last pixel\n"); }

// Uncompressed 24/32 bits: file row r goes to memory row height - 1 - r.
bool readRawTrueColour(const std::uint8_t* src, std::size_t available, TgaImage& out) {
    const std::size_t w = std::size_t(out.width);
    const std::size_t h = std::size_t(out.height);
    const std::size_t rowBytes = w * std::size_t(out.bytesPerPixel);
    if (available / rowBytes < h) {
        reportTruncated();
        return false;
    }
    for (std::size_t r = 0; r < h; ++r) {
        const std::uint8_t* s = src + r * rowBytes;
        std::uint32_t* d = out.pixels.data() + (h - 1 - r) * w;
        if (out.bytesPerPixel == 4) {
            std::memcpy(d, s, rowBytes);
        } else {
            for (std::size_t x = 0; x < w; ++x, s += 3) d[x] = word24(s);
        }
    }
    return true;
}

// Uncompressed 16 bits, in file order.
bool readRaw16(const std::uint8_t* src, std::size_t available, TgaImage& out) {
    const std::size_t n = out.pixels.size();
    if (available / 2 < n) {
        reportTruncated();
        return false;
    }
    std::uint32_t* d = out.pixels.data();
    for (std::size_t i = 0; i < n; ++i, src += 2) d[i] = word16(src);
    return true;
}

// Run-length encoded 24/32 bits, in file order. A packet that runs past the last pixel is
// cut at the end of the image.
bool readRunLength(const std::uint8_t* src, std::size_t available, TgaImage& out) {
    const std::size_t bpp = std::size_t(out.bytesPerPixel);
    const std::size_t n = out.pixels.size();
    std::uint32_t* d = out.pixels.data();
    const std::uint8_t* end = src + available;
    std::size_t i = 0;
    bool clipped = false;
    while (i < n) {
        if (src == end) {
            reportTruncated();
            return false;
        }
        const unsigned header = *src++;
        std::size_t count = (header & 0x80u) ? header - 127u : header + 1u;
        if (count > n - i) {
            count = n - i;
            clipped = true;
        }
        if (header & 0x80u) {
            if (std::size_t(end - src) < bpp) {
                reportTruncated();
                return false;
            }
            const std::uint32_t w = bpp == 4 ? word32(src) : word24(src);
            src += bpp;
            std::fill(d + i, d + i + count, w);
        } else {
            if (std::size_t(end - src) / bpp < count) {
                reportTruncated();
                return false;
            }
            if (bpp == 4) {
                std::memcpy(d + i, src, count * 4);
                src += count * 4;
            } else {
                for (std::size_t k = 0; k < count; ++k, src += 3) d[i + k] = word24(src);
            }
        }
        i += count;
    }
    if (clipped) Output::trace("Load_TGA() : run-length packet past the last pixel cut off\n");
    return true;
}

}  // namespace

std::unique_ptr<TgaImage> Load_TGA_FromMemory(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < kHeaderSize) {
        Output::trace("Load_TGA() : file ends inside its header\n");
        return nullptr;
    }
    const std::size_t idLength = data[0];
    const int imageType = data[2];
    const int width = data[12] | data[13] << 8;
    const int height = data[14] | data[15] << 8;
    const int depth = data[16];
    Output::trace("Load_TGA() : width = %i height = %i\n", width, height);

    const bool runLength = imageType == 10;
    if (runLength && depth != 24 && depth != 32) {
        Output::trace("Load_TGA() : run-length images of %i bits per pixel are not supported\n",
                      depth);
        return nullptr;
    }
    if (!runLength && depth != 16 && depth != 24 && depth != 32) return nullptr;

    const std::size_t pixelCount = std::size_t(width) * std::size_t(height);
    if (pixelCount == 0) {
        Output::trace("Load_TGA() : image has no pixels\n");
        return nullptr;
    }
    if (pixelCount > kMaxTgaPixels) {
        Output::trace("Load_TGA() : image of %i x %i pixels is too large\n", width, height);
        return nullptr;
    }
    const std::size_t start = kHeaderSize + idLength;
    if (start > size) {
        reportTruncated();
        return nullptr;
    }

    // Reject data too short for the image before allocating it. A run-length packet
    // yields at most 128 pixels from 1 + bytes-per-pixel bytes.
    const std::size_t available = size - start;
    const std::size_t fileBytesPerPixel = std::size_t(depth / 8);
    const bool tooShort =
        runLength ? available / (1 + fileBytesPerPixel) < (pixelCount + 127) / 128
                  : available / fileBytesPerPixel < pixelCount;
    if (tooShort) {
        reportTruncated();
        return nullptr;
    }

    auto out = std::make_unique<TgaImage>();
    out->bytesPerPixel = depth == 32 ? 4 : 3;
    out->width = width;
    out->height = height;
    out->pixels.resize(pixelCount);
    const std::uint8_t* src = data + start;
    bool ok;
    if (runLength) {
        ok = readRunLength(src, available, *out);
    } else if (depth == 16) {
        ok = readRaw16(src, available, *out);
    } else {
        ok = readRawTrueColour(src, available, *out);
    }
    if (!ok) return nullptr;
    return out;
}

std::unique_ptr<TgaImage> Load_TGA(const char* path) {
    // The file goes into memory in one read; the decoder then works on the buffer. Nothing
    // past the largest image the decoder accepts is read.
    WholeFile file;
    if (readWholeFile(path, kMaxTgaFileBytes, file, true) != ReadFileStatus::kOk) {
        Output::trace("Error loading tga file %s.\n", path ? path : "(null)");
        return nullptr;
    }
    return Load_TGA_FromMemory(file.bytes.get(), file.size);
}
