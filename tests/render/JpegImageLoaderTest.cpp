// The JPEG loader: colour and greyscale pixels in the Image word layout, row order, and
// files it must refuse without ending the process.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Output.h"
#include "render/ImageFixtures.h"
#include "render/JpegImageLoader.h"
#include "support/OutputCapture.h"

using fixtures::Bytes;

namespace {

// Channel c (0 blue, 1 green, 2 red, 3 alpha) of a word.
int channel(std::uint32_t word, int c) { return int((word >> (8 * c)) & 0xFF); }

// Expects word to be alpha 255 and red, green, blue within 2 of the expected values.
void expectPixel(std::uint32_t word, int red, int green, int blue, const std::string& where) {
    EXPECT_EQ(channel(word, 3), 255) << where;
    EXPECT_NEAR(channel(word, 2), red, 2) << where;
    EXPECT_NEAR(channel(word, 1), green, 2) << where;
    EXPECT_NEAR(channel(word, 0), blue, 2) << where;
}

struct DecodeCase {
    const char* name;
    int width;
    int height;
    std::vector<Bytes> bands;  // samples of each horizontal band, top first
    int red[2], green[2], blue[2];  // expected colour of the top and the bottom band
};

class JpegDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(JpegDecode, PixelsBecomeOpaqueWords) {
    const DecodeCase& c = GetParam();
    fixtures::ScratchDir dir;
    fixtures::writeJpeg("pic.jpg", c.width, c.height, c.bands);
    OutputCapture capture;
    auto image = JpegImageLoader().load("pic.jpg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(capture.out(), "xsize: " + std::to_string(c.width) + "\nysize: " +
                                 std::to_string(c.height) + "\n");
    ASSERT_EQ(image->width, c.width);
    ASSERT_EQ(image->height, c.height);
    ASSERT_EQ(image->pixels.size(), image->pixelCount());
    // The top row comes first in memory.
    expectPixel(image->pixels.front(), c.red[0], c.green[0], c.blue[0], "top");
    expectPixel(image->pixels.back(), c.red[1], c.green[1], c.blue[1], "bottom");
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegDecode,
    ::testing::Values(
        DecodeCase{"flat_colour", 8, 8, {{200, 100, 50}}, {200, 200}, {100, 100}, {50, 50}},
        DecodeCase{"dark_colour", 8, 8, {{1, 2, 3}}, {1, 1}, {2, 2}, {3, 3}},
        DecodeCase{"white_over_black", 16, 16, {{255, 255, 255}, {0, 0, 0}},
                   {255, 0}, {255, 0}, {255, 0}},
        DecodeCase{"greyscale", 8, 16, {{77}, {200}}, {77, 200}, {77, 200}, {77, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JpegImageLoader, ExtensionAndReservedQuery) {
    JpegImageLoader loader;
    EXPECT_EQ(loader.getExtension(), "jpg");
    EXPECT_EQ(loader.reservedQuery(3), 0);
}

// Files the loader refuses: each prints its reason and returns no image, and the process
// goes on (a missing file must not end it).
TEST(JpegImageLoader, RefusesBadFilesAndCarriesOn) {
    fixtures::ScratchDir dir;
    fixtures::writeJpeg("good.jpg", 16, 16, {{10, 20, 30}});
    const Bytes good = fixtures::readFile("good.jpg");
    ASSERT_GT(good.size(), 200u);
    fixtures::writeFile("half.jpg", Bytes(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)));
    fixtures::writeFile("header_only.jpg", Bytes(good.begin(), good.begin() + 20));
    fixtures::writeFile("text.jpg", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    fixtures::writeFile("empty.jpg", Bytes{});
    fixtures::writeJpeg("cmyk.jpg", 8, 8, {{0, 0, 0, 0}});
    // The good file claiming 10000 x 10000 pixels in its frame header.
    Bytes huge = good;
    for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 7] = 10000 >> 8;
            huge[i + 6] = huge[i + 8] = 10000 & 0xFF;
            break;
        }
    }
    fixtures::writeFile("huge.jpg", huge);
    // The good file claiming 4096 rows: its data and end marker cover the first 16 only.
    Bytes tall = good;
    for (std::size_t i = 0; i + 8 < tall.size(); ++i) {
        if (tall[i] == 0xFF && tall[i + 1] == 0xC0) {
            tall[i + 5] = 4096 >> 8;
            tall[i + 6] = 4096 & 0xFF;
            break;
        }
    }
    fixtures::writeFile("tall.jpg", tall);

    struct Case {
        const char* file;
        std::string out;  // exact standard output
        const char* err;  // part of the library's message on standard error ("" = none)
    } cases[] = {
        {"missing.jpg", "Error loading jpeg file missing.jpg.\n", ""},
        {"text.jpg", "jpeg loading failed for text.jpg\n", "Not a JPEG file"},
        {"empty.jpg", "jpeg loading failed for empty.jpg\n", "Empty input file"},
        {"half.jpg", "jpeg loading failed for half.jpg\n", "Premature end of JPEG file"},
        {"header_only.jpg", "jpeg loading failed for header_only.jpg\n", "Premature end"},
        {"huge.jpg",
         "jpeg file huge.jpg has 10000 x 10000 pixels of 3 components: the image is empty or "
         "too large\njpeg loading failed for huge.jpg\n",
         ""},
        {"tall.jpg", "jpeg loading failed for tall.jpg\n", "premature end of data segment"},
        {"cmyk.jpg",
         "jpeg file cmyk.jpg has 8 x 8 pixels of 4 components: only greyscale and colour (3 "
         "components) are supported\njpeg loading failed for cmyk.jpg\n",
         ""},
    };
    for (const Case& c : cases) {
        OutputCapture capture;
        EXPECT_EQ(JpegImageLoader().load(c.file), nullptr) << c.file;
        EXPECT_EQ(capture.out(), c.out) << c.file;
        EXPECT_NE(capture.err().find(c.err), std::string::npos) << c.file << ": " << capture.err();
    }
}

}  // namespace
