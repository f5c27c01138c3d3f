// Textures through the manager: byte order and filter code at upload, alpha replacement,
// independent textures per request, and files that cannot be read.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Output.h"
#include "render/ImageFixtures.h"
#include "render/TextureManager.h"
#include "support/RecordingDevice.h"
#include "support/OutputCapture.h"

using fixtures::Bytes;
using fixtures::cat;
using fixtures::tgaHeader;

namespace {

// Works in a scratch folder with a recording device installed as the current device.
class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = currentDevice();
        setCurrentDevice(&device_);
    }
    void TearDown() override { setCurrentDevice(previous_); }

    // A 32-bit uncompressed TGA whose file pixels are the given b, g, r, a quadruples,
    // one row of width pixels after another.
    static void writeTga32(const std::string& name, int width, int height, const Bytes& bgra) {
        Bytes file = tgaHeader(2, width, height, 32);
        file.insert(file.end(), bgra.begin(), bgra.end());
        fixtures::writeFile(name, file);
    }

    fixtures::ScratchDir dir_;
    RecordingDevice device_;
    TextureManager manager_;

private:
    RenderDevice* previous_ = nullptr;
};

TEST_F(TextureManagerTest, UploadsRgbaWithTheFilterCodeOfItsKind) {
    writeTga32("pic.tga", 1, 1, {10, 20, 30, 40});
    struct Case {
        bool mipmapped;
        int filter;
    } cases[] = {{true, 4}, {false, 2}};
    for (const Case& c : cases) {
        device_.calls.clear();
        device_.textures.clear();
        OutputCapture capture;
        auto texture = manager_.loadTexture("pic.tga", c.mipmapped);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(capture.out().rfind("loading texture pic.tga\ncomparing name tga", 0), 0u)
            << capture.out();
        EXPECT_TRUE(device_.calls.empty()) << "loading makes no device call";
        EXPECT_EQ(texture->getTextureId(), 0u);

        const unsigned name = texture->upload();
        EXPECT_NE(name, 0u);
        EXPECT_EQ(texture->getTextureId(), name);
        ASSERT_EQ(device_.calls, std::vector<std::string>{"createTexture(1,1,0," +
                                                          std::to_string(c.filter) + ")"});
        EXPECT_EQ(device_.textures.at(0).pixels, (Bytes{30, 20, 10, 40}));
        ASSERT_NE(texture->getImage(), nullptr) << "the image is kept after upload";
    }
}

TEST_F(TextureManagerTest, SwapsRedAndBlueOfEveryPixelKeepingRowOrder) {
    writeTga32("two.tga", 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    OutputCapture capture;
    auto texture = manager_.loadTexture("two.tga", false);
    ASSERT_TRUE(texture->valid());
    texture->upload();
    // The file's second row comes first; within each pixel bytes 0 and 2 are exchanged.
    EXPECT_EQ(device_.textures.at(0).pixels,
              (Bytes{11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST_F(TextureManagerTest, SameFileTwiceGivesTwoTextures) {
    writeTga32("pic.tga", 1, 1, {10, 20, 30, 40});
    OutputCapture capture;
    auto first = manager_.loadTexture("pic.tga", true);
    auto second = manager_.loadTexture("pic.tga", true);
    ASSERT_NE(first.get(), second.get());
    EXPECT_NE(first->getImage(), second->getImage());
    EXPECT_NE(first->upload(), second->upload());
    const std::string& out = capture.out();
    EXPECT_NE(out.find("loading texture pic.tga\n"), out.rfind("loading texture pic.tga\n"));
}

// The alpha image sets the fourth byte of each pixel to its own first (blue) byte, over the
// pixels both images have.
TEST_F(TextureManagerTest, AddAlphaCopiesBlueOfTheAlphaImageOverTheCommonPixels) {
    writeTga32("base.tga", 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    writeTga32("small.tga", 1, 1, {99, 98, 97, 96});
    writeTga32("big.tga", 3, 2,
               {71, 0, 0, 0, 72, 0, 0, 0, 73, 0, 0, 0, 81, 0, 0, 0, 82, 0, 0, 0, 83, 0, 0, 0});
    fixtures::writeJpeg("grey.jpg", 16, 16, {{120}});
    struct Case {
        const char* alphaFile;
        Bytes alphas;  // expected fourth byte of the four pixels, memory order
    } cases[] = {
        {"", {12, 16, 4, 8}},           // empty name: unchanged
        {"small.tga", {99, 16, 4, 8}},  // only the first pixel
        {"big.tga", {81, 82, 83, 71}},  // first four pixels of the larger image, memory order
        {"grey.jpg", {120, 120, 120, 120}},
        {"missing.tga", {12, 16, 4, 8}},
    };
    for (const Case& c : cases) {
        OutputCapture capture;
        auto texture = manager_.loadTexture("base.tga", true);
        capture.clear();
        manager_.addAlpha(texture.get(), c.alphaFile);
        if (*c.alphaFile == '\0') {
            EXPECT_EQ(capture.out(), "");
        } else {
            EXPECT_EQ(capture.out().rfind(std::string("adding alpha: ") + c.alphaFile + "\n", 0),
                      0u);
        }
        const std::uint8_t* bytes = texture->getImage()->bytes();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(bytes[i * 4 + 3], c.alphas[std::size_t(i)]) << c.alphaFile << " pixel " << i;
            EXPECT_EQ(bytes[i * 4 + 0], 4 * ((i + 2) % 4) + 3) << "colour untouched";
        }
    }
}

// A texture whose file cannot be read still exists, uploads nothing and names nothing.
TEST_F(TextureManagerTest, UnreadableFileGivesAnEmptyTextureThatUploadsNothing) {
    fixtures::writeFile("broken.tga", cat(tgaHeader(2, 4, 4, 32), {1, 2, 3}));
    writeTga32("alpha.tga", 1, 1, {1, 2, 3, 4});
    for (const char* file : {"missing.jpg", "missing.tga", "broken.tga"}) {
        OutputCapture capture;
        auto texture = manager_.loadTexture(file, true);
        ASSERT_NE(texture, nullptr) << file;
        EXPECT_FALSE(texture->valid());
        EXPECT_EQ(texture->getImage(), nullptr);
        capture.clear();
        manager_.addAlpha(texture.get(), "alpha.tga");
        // The alpha file is announced and read as always; there is just nothing to change.
        EXPECT_EQ(capture.out().rfind("adding alpha: alpha.tga\ncomparing name tga", 0), 0u)
            << capture.out();
        EXPECT_EQ(texture->getImage(), nullptr);
        EXPECT_EQ(texture->upload(), 0u);
        EXPECT_EQ(texture->getTextureId(), 0u);
        EXPECT_TRUE(device_.calls.empty()) << file;
    }
    manager_.addAlpha(nullptr, "alpha.tga");
}

TEST_F(TextureManagerTest, UploadWithoutDeviceNamesNothing) {
    writeTga32("pic.tga", 1, 1, {10, 20, 30, 40});
    OutputCapture capture;
    auto texture = manager_.loadTexture("pic.tga", true);
    setCurrentDevice(nullptr);
    EXPECT_EQ(texture->upload(), 0u);
    EXPECT_EQ(texture->getTextureId(), 0u);
    EXPECT_TRUE(texture->valid());
}

}  // namespace
