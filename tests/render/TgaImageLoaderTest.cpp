// The TGA reader over in-memory byte fixtures: pixel layout, row order, run-length packets,
// 16-bit decoding, and damaged or unsupported files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Output.h"
#include "render/ImageFixtures.h"
#include "render/Load_TGA.h"
#include "render/TgaImageLoader.h"
#include "support/OutputCapture.h"

using fixtures::Bytes;
using fixtures::cat;
using fixtures::tgaHeader;

namespace {

constexpr int kRaw = 2;
constexpr int kRle = 10;

struct DecodeCase {
    const char* name;
    Bytes file;
    int bytesPerPixel;                   // 0: no image expected
    std::vector<std::uint32_t> pixels;   // expected words, memory order
    std::string trace;                   // exact standard output
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

std::string header(int w, int h) {
    return "Load_TGA() : width = " + std::to_string(w) + " height = " + std::to_string(h) + "\n";
}

// header with its ID length byte set to n, without the ID bytes themselves.
Bytes claimedIdLength(Bytes header, int n) {
    header[0] = std::uint8_t(n);
    return header;
}

const std::string kTruncated = "Load_TGA() : file ends before its last pixel\n";

std::vector<DecodeCase> decodeCases() {
    return {
        // Uncompressed: the file's first row is the last row in memory.
        {"raw32_rows_flipped",
         cat(tgaHeader(kRaw, 2, 2, 32), {1, 2, 3, 4, 5, 6, 7, 8,  //
                                         9, 10, 11, 12, 13, 14, 15, 16}),
         4, {0x0C0B0A09, 0x100F0E0D, 0x04030201, 0x08070605}, header(2, 2)},
        {"raw24_opaque_rows_flipped",
         cat(tgaHeader(kRaw, 2, 2, 24), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         3, {0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504}, header(2, 2)},
        {"image_id_skipped",
         cat(tgaHeader(kRaw, 1, 1, 32, 3), {10, 20, 30, 40}),
         4, {0x281E140A}, header(1, 1)},
        // Run-length: file order is kept; 0x81 repeats 2 times, 0x01 reads 2 raw pixels.
        {"rle32_run_then_raw_keeps_order",
         cat(tgaHeader(kRle, 2, 2, 32), {0x81, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12}),
         4, {0x04030201, 0x04030201, 0x08070605, 0x0C0B0A09}, header(2, 2)},
        {"rle24_opaque",
         cat(tgaHeader(kRle, 3, 1, 24), {0x00, 1, 2, 3, 0x81, 4, 5, 6}),
         3, {0xFF030201, 0xFF060504, 0xFF060504}, header(3, 1)},
        {"rle_header_255_repeats_128",
         cat(tgaHeader(kRle, 128, 1, 32), {0xFF, 1, 2, 3, 4}),
         4, std::vector<std::uint32_t>(128, 0x04030201), header(128, 1)},
        {"rle_header_0_reads_one_pixel",
         cat(tgaHeader(kRle, 1, 1, 32), {0x00, 1, 2, 3, 4}),
         4, {0x04030201}, header(1, 1)},
        // Packets that run past the last pixel are cut at the end of the image.
        {"rle_run_past_end_clipped",
         cat(tgaHeader(kRle, 2, 1, 32), {0x83, 1, 2, 3, 4}),
         4, {0x04030201, 0x04030201},
         header(2, 1) + "Load_TGA() : run-length packet past the last pixel cut off\n"},
        {"rle_raw_packet_past_end_clipped",
         cat(tgaHeader(kRle, 2, 1, 32), {0x03, 1, 2, 3, 4, 5, 6, 7, 8}),
         4, {0x04030201, 0x08070605},
         header(2, 1) + "Load_TGA() : run-length packet past the last pixel cut off\n"},
        // 16 bits: x rrrrr ggggg bbbbb, each channel << 3, bit 15 ignored, file order.
        {"raw16_channels",
         cat(tgaHeader(kRaw, 2, 2, 16), {0x00, 0x80, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}),
         3, {0xFF000000, 0xFFF80000, 0xFF00F800, 0xFF0000F8}, header(2, 2)},
        {"raw16_mixed_value",
         cat(tgaHeader(kRaw, 1, 1, 16), {0x21, 0x84}),  // 1 00001 00001 00001
         3, {0xFF080808}, header(1, 1)},

        // Damaged and unsupported files: no image, a message.
        {"empty_file", {}, 0, {}, "Load_TGA() : file ends inside its header\n"},
        {"header_cut", Bytes(17, 0), 0, {}, "Load_TGA() : file ends inside its header\n"},
        {"image_id_past_end", cat(claimedIdLength(tgaHeader(kRaw, 1, 1, 32), 200), {1, 2, 3, 4}),
         0, {}, header(1, 1) + kTruncated},
        {"raw32_one_byte_short", cat(tgaHeader(kRaw, 2, 1, 32), {1, 2, 3, 4, 5, 6, 7}),
         0, {}, header(2, 1) + kTruncated},
        {"raw24_one_byte_short", cat(tgaHeader(kRaw, 2, 2, 24), {1, 2, 3, 4, 5, 6, 7, 8, 9}),
         0, {}, header(2, 2) + kTruncated},
        {"raw16_one_byte_short", cat(tgaHeader(kRaw, 2, 1, 16), {1, 2, 3}),
         0, {}, header(2, 1) + kTruncated},
        {"rle_raw_packet_cut", cat(tgaHeader(kRle, 4, 1, 32), {0x03, 1, 2, 3, 4, 5, 6, 7, 8}),
         0, {}, header(4, 1) + kTruncated},
        {"rle_run_pixel_cut", cat(tgaHeader(kRle, 2, 1, 24), {0x80, 1, 2, 3, 0x80, 1, 2}),
         0, {}, header(2, 1) + kTruncated},
        {"rle_packets_end_early", cat(tgaHeader(kRle, 3, 1, 32), {0x81, 1, 2, 3, 4}),
         0, {}, header(3, 1) + kTruncated},
        // A few bytes cannot hold 8192 x 8192 run-length pixels: refused before allocation.
        {"rle_far_too_short", cat(tgaHeader(kRle, 8192, 8192, 32), {0xFF, 1, 2, 3, 4}),
         0, {}, header(8192, 8192) + kTruncated},
        {"zero_width", cat(tgaHeader(kRaw, 0, 5, 32), {1, 2, 3, 4}),
         0, {}, header(0, 5) + "Load_TGA() : image has no pixels\n"},
        {"zero_height_rle", tgaHeader(kRle, 5, 0, 24),
         0, {}, header(5, 0) + "Load_TGA() : image has no pixels\n"},
        {"huge", tgaHeader(kRaw, 65535, 65535, 32),
         0, {}, header(65535, 65535) + "Load_TGA() : image of 65535 x 65535 pixels is too large\n"},
        // Unsupported depths: uncompressed ones fail silently, run-length ones say why.
        {"raw8_unsupported", cat(tgaHeader(3, 1, 1, 8), {7}), 0, {}, header(1, 1)},
        {"rle16_unsupported", cat(tgaHeader(kRle, 1, 1, 16), {0x00, 1, 2}),
         0, {}, header(1, 1) + "Load_TGA() : run-length images of 16 bits per pixel are not supported\n"},
    };
}

class TgaDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TgaDecode, DecodesOrRefuses) {
    const DecodeCase& c = GetParam();
    OutputCapture capture;
    auto tga = Load_TGA_FromMemory(c.file.data(), c.file.size());
    EXPECT_EQ(capture.out(), c.trace);
    EXPECT_EQ(capture.err(), "");
    if (c.bytesPerPixel == 0) {
        EXPECT_EQ(tga, nullptr);
        return;
    }
    ASSERT_NE(tga, nullptr);
    EXPECT_EQ(tga->bytesPerPixel, c.bytesPerPixel);
    EXPECT_EQ(std::size_t(tga->width) * std::size_t(tga->height), c.pixels.size());
    EXPECT_EQ(tga->pixels, c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TgaDecode, ::testing::ValuesIn(decodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every prefix of a valid run-length file is either refused or decoded without reading past
// the prefix (a sanitizer build reports any stray read).
TEST(TgaDecodeTruncation, EveryPrefixOfAFileIsHandled) {
    const Bytes file = cat(tgaHeader(kRle, 4, 2, 24),
                           {0x82, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x81, 13, 14, 15});
    OutputCapture capture;
    ASSERT_NE(Load_TGA_FromMemory(file.data(), file.size()), nullptr);
    for (std::size_t n = 0; n < file.size(); ++n) {
        Bytes prefix(file.begin(), file.begin() + std::ptrdiff_t(n));
        EXPECT_EQ(Load_TGA_FromMemory(prefix.data(), prefix.size()), nullptr) << n << " bytes";
    }
}

TEST(TgaImageLoader, ReadsFileAndReportsPixelsAndSize) {
    fixtures::ScratchDir dir;
    fixtures::writeFile("pic.tga", cat(tgaHeader(kRaw, 1, 2, 32), {1, 2, 3, 4, 5, 6, 7, 8}));
    OutputCapture capture;
    TgaImageLoader loader;
    auto image = loader.load("pic.tga");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, (std::vector<std::uint32_t>{0x08070605, 0x04030201}));
    char pointer[32];
    std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(image->pixels.data()));
    EXPECT_EQ(capture.out(), header(1, 2) + "success in loading.. data: " + pointer +
                                 ", width: 1 height: 2\n");
    EXPECT_EQ(loader.getExtension(), "tga");
    EXPECT_EQ(loader.reservedQuery(7), 0);
}

TEST(TgaImageLoader, MissingOrBadFileGivesNoImage) {
    fixtures::ScratchDir dir;
    fixtures::writeFile("grey.tga", cat(tgaHeader(3, 1, 1, 8), {7}));
    std::filesystem::create_directory("folder.tga");  // opens, but has no bytes to read
    struct Case {
        const char* file;
        std::string trace;
    } cases[] = {
        {"missing.tga", "Error loading tga file missing.tga.\ntga loading failed for missing.tga\n"},
        {"grey.tga", header(1, 1) + "tga loading failed for grey.tga\n"},
        {"folder.tga", "Error loading tga file folder.tga.\ntga loading failed for folder.tga\n"},
    };
    for (const Case& c : cases) {
        OutputCapture capture;
        EXPECT_EQ(TgaImageLoader().load(c.file), nullptr) << c.file;
        EXPECT_EQ(capture.out(), c.trace);
    }
}

}  // namespace
