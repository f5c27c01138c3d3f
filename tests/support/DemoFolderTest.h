#pragma once
// A headless 320 x 240 device test that runs inside the bundled show's folder (demo/), as
// the program does, so that scripts and scenes find their files by the names they give;
// the working folder is put back afterwards. writePpm saves a frame for a look.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/HeadlessGL.h"

class DemoFolderTest : public HeadlessDeviceTest {
protected:
    DemoFolderTest() : HeadlessDeviceTest(320, 240) {}
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        if (IsSkipped()) return;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousDir_ = cwd;
        ASSERT_EQ(chdir(VANTAR_SOURCE_DIR "/demo"), 0);
    }
    void TearDown() override {
        if (!previousDir_.empty()) {
            EXPECT_EQ(chdir(previousDir_.c_str()), 0);
        }
        HeadlessDeviceTest::TearDown();
    }

    // Writes the framebuffer (bottom row first, RGBA) as a binary PPM, top row first;
    // nothing when the file cannot be made.
    static void writePpm(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return;
        std::fprintf(file, "P6\n%d %d\n255\n", width, height);
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) std::fwrite(&rgba[(y * width + x) * 4], 1, 3, file);
        }
        std::fclose(file);
    }

    std::string previousDir_;
};
