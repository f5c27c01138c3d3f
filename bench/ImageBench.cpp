// Decoding speed of the TGA reader against stb_image on the same 2048 x 2048 files,
// uncompressed (32 and 24 bits) and run-length encoded (32 bits), from memory and from disk.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#include <stb/stb_image.h>

#include "framework/Output.h"
#include "render/Load_TGA.h"
#include "support/OutputCapture.h"

namespace {

constexpr int kSize = 2048;
using Bytes = std::vector<std::uint8_t>;

// Builds the 18-byte TGA header. Byte 2 is the image type, bytes 12 to 15 are width and height as
// little-endian 16-bit values, and byte 16 is the bits per pixel. For 2048 the low byte is 0x00
// and the high byte 0x08.
Bytes header(int type, int depth) {
    Bytes b(18, 0);
    b[2] = std::uint8_t(type);
    b[12] = kSize & 0xFF;
    b[13] = kSize >> 8;
    b[14] = kSize & 0xFF;
    b[15] = kSize >> 8;
    b[16] = std::uint8_t(depth);
    return b;
}

// A picture with runs of 1 to 16 equal pixels, so that run-length coding uses both
// packet kinds.
std::vector<std::uint32_t> picture() {
    std::vector<std::uint32_t> px(std::size_t(kSize) * kSize);
    // The fixed seed makes every call return the same pixels, so all three files hold one picture.
    std::uint32_t seed = 12345;
    std::size_t i = 0;
    while (i < px.size()) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits of the updated seed give a run length from 1 to 16.
        const std::size_t run = 1 + (seed >> 28);
        const std::uint32_t colour = seed * 2654435761u;
        for (std::size_t k = 0; k < run && i < px.size(); ++k) px[i++] = colour;
    }
    return px;
}

Bytes raw(int depth) {
    // Each pixel is written low byte first. At 24 bits the top byte is dropped, so raw24 carries
    // three quarters of the pixel bytes of raw32.
    Bytes file = header(2, depth);
    for (std::uint32_t w : picture())
        for (int c = 0; c < depth / 8; ++c) file.push_back(std::uint8_t(w >> (8 * c)));
    return file;
}

Bytes runLength32() {
    const std::vector<std::uint32_t> px = picture();
    Bytes file = header(10, 32);
    auto put = [&file](std::uint32_t w) {
        for (int c = 0; c < 4; ++c) file.push_back(std::uint8_t(w >> (8 * c)));
    };
    std::size_t i = 0;
    while (i < px.size()) {
        std::size_t run = 1;
        while (i + run < px.size() && run < 128 && px[i + run] == px[i]) ++run;
        if (run > 1) {
            // In a run packet the high bit marks the packet and the low seven bits hold the count
            // less one: runs of 2 to 128 give 129 to 255. One pixel follows the header.
            file.push_back(std::uint8_t(127 + run));
            put(px[i]);
            i += run;
            continue;
        }
        std::size_t n = 1;  // raw packet up to the next run of two or more
        while (i + n < px.size() && n < 128 && px[i + n] != px[i + n - 1]) ++n;
        // For A B C C the scan stops at n = 3, because the second C equals the first. Dropping one
        // gives a raw packet of A B and leaves C C for a run packet. When the 128 cap stops the
        // scan, nothing is dropped.
        if (i + n < px.size() && n < 128) --n;  // leave the first pixel of the run
        if (n == 0) n = 1;
        // A raw packet's header holds its pixel count less one, 0 to 127.
        file.push_back(std::uint8_t(n - 1));
        for (std::size_t k = 0; k < n; ++k) put(px[i + k]);
        i += n;
    }
    return file;
}

struct Fixture {
    Bytes bytes;
    std::string path;
};

const Fixture& fixture(int which) {
    // Built on the first call only. The index follows kNames and the arguments 0 to 2 registered
    // below.
    static const Fixture fixtures[3] = {
        {raw(32), "/tmp/vantar-bench-raw32.tga"},
        {raw(24), "/tmp/vantar-bench-raw24.tga"},
        {runLength32(), "/tmp/vantar-bench-rle32.tga"},
    };
    static bool written = false;
    // The files are written once per process, before any file benchmark reads them.
    if (!written) {
        for (const Fixture& f : fixtures) {
            std::FILE* out = std::fopen(f.path.c_str(), "wb");
            std::fwrite(f.bytes.data(), 1, f.bytes.size(), out);
            std::fclose(out);
        }
        written = true;
    }
    return fixtures[which];
}

const char* const kNames[3] = {"raw32", "raw24", "rle32"};

void OursMemory(benchmark::State& state) {
    const Fixture& f = fixture(int(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    OutputCapture quiet;
    for (auto _ : state) {
        auto tga = Load_TGA_FromMemory(f.bytes.data(), f.bytes.size());
        if (!tga) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(tga);
        // Emptying the capture on each pass stops decoder output from piling up across iterations.
        quiet.clear();
    }
    // Throughput counts 4 bytes per decoded pixel for every file, so raw24 and rle32 are measured
    // against the same output size as raw32.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSize * kSize * 4);
}

void StbMemory(benchmark::State& state) {
    const Fixture& f = fixture(int(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    for (auto _ : state) {
        int w, h, n;
        // The last argument asks stb for 4 channels, matching the 4 bytes per pixel counted below.
        stbi_uc* px = stbi_load_from_memory(f.bytes.data(), int(f.bytes.size()), &w, &h, &n, 4);
        if (!px) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(px);
        stbi_image_free(px);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSize * kSize * 4);
}

void OursFile(benchmark::State& state) {
    const Fixture& f = fixture(int(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    OutputCapture quiet;
    for (auto _ : state) {
        auto tga = Load_TGA(f.path.c_str());
        if (!tga) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(tga);
        quiet.clear();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSize * kSize * 4);
}

void StbFile(benchmark::State& state) {
    const Fixture& f = fixture(int(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    for (auto _ : state) {
        int w, h, n;
        stbi_uc* px = stbi_load(f.path.c_str(), &w, &h, &n, 4);
        if (!px) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(px);
        stbi_image_free(px);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSize * kSize * 4);
}

}  // namespace

// Each decoder runs on fixtures 0, 1 and 2, reported in milliseconds.
BENCHMARK(OursMemory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(StbMemory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(OursFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(StbFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
