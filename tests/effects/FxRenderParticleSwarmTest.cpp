/*
 * Tests the particle swarm effect in three parts. targetsOf turns the non-black pixels of an image
 * into target points, and swarmPosition places particle j relative to its target at a time t.
 * Through the SwarmFiles fixture, init and render run against a recording device. The fixture
 * writes TGA images into a temporary folder and installs the device as current; make() sets the
 * parameters from fixture members, so their c_str pointers outlive the call, and keeps init's
 * standard error.
 */
#include "effects/FxRenderParticleSwarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Output.h"
#include "support/OutputCapture.h"
#include "render/Image.h"
#include "render/Material.h"
#include "scene/ParticleCloud.h"
#include "support/RecordingDevice.h"

namespace {

// An image from rows of (blue, green, red, alpha) words, row 0 first.
Image picture(int width, int height, std::vector<std::uint32_t> words) {
    return Image(width, height, std::move(words));
}

std::uint32_t bgra(int r, int g, int b, int a) {
    // Alpha goes in the top byte, then red and green, with blue in the lowest byte.
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

TEST(FxRenderParticleSwarmTest, TargetsSkipBlackIgnoreAlphaAndPutRow0OnTop) {
    // 4 x 3: hw = 2, hh = 1. Lit pixels: (row 0, col 0), (0, 3), (1, 2) with colour (0, 0, 1),
    // (2, 1); a black pixel with full alpha is skipped.
    const std::uint32_t o = bgra(0, 0, 0, 0), opaqueBlack = bgra(0, 0, 0, 255);
    // A pixel counts as lit when its colour is not black, whatever its alpha: bgra(255, 0, 0, 0)
    // counts, while black with full alpha does not.
    const Image image = picture(4, 3,
                                {bgra(255, 0, 0, 0), o, opaqueBlack, bgra(1, 1, 1, 255),  //
                                 o, o, bgra(0, 0, 1, 0), opaqueBlack,                      //
                                 o, bgra(9, 200, 0, 7), o, o});
    const std::vector<Vec3> targets = FxRenderParticleSwarm::targetsOf(image);
    // Both coordinates are divided by hw. Row 0, column 0 gives x = (0 - 2) / 2 = -1 and y = -(0 -
    // 1) / 2 = 0.5, and the targets come in row order.
    const std::vector<std::array<float, 2>> expected = {
        {-1.0f, 0.5f},   // (col - hw) / hw, -(row - hh) / hw
        {0.5f, 0.5f},
        {0.0f, 0.0f},    // the middle column hw maps to x = 0
        {-0.5f, -0.5f},
    };
    ASSERT_EQ(targets.size(), expected.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(targets[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(targets[i].y, expected[i][1]);
        EXPECT_EQ(targets[i].z, 0.0f);
    }
    EXPECT_TRUE(FxRenderParticleSwarm::targetsOf(picture(2, 2, {opaqueBlack, o, o, o})).empty());
    // Narrower than 2 pixels: the half width is 0, and no targets come of it.
    EXPECT_TRUE(FxRenderParticleSwarm::targetsOf(picture(1, 3, {~0u, ~0u, ~0u})).empty());
    EXPECT_TRUE(FxRenderParticleSwarm::targetsOf(Image()).empty());
}

TEST(FxRenderParticleSwarmTest, TargetScanStopsOneTargetPastItsLimit) {
    const std::uint32_t lit = bgra(1, 1, 1, 255);
    const Image image = picture(2, 3, {lit, 0, lit, lit, lit, lit});  // 5 lit pixels
    for (std::size_t limit : {0, 2, 4, 5, 100}) {
        SCOPED_TRACE(limit);
        // The scan returns at most limit + 1 targets and never more than the 5 lit pixels: limit 0
        // gives 1, 4 gives 5, and 5 or 100 give 5.
        EXPECT_EQ(FxRenderParticleSwarm::targetsOf(image, limit).size(), std::min<std::size_t>(limit + 1, 5));
    }
}

TEST(FxRenderParticleSwarmTest, SwarmCondensesOntoThePictureAndBlowsItApart) {
    // t = 0, index 0, target at the centre: on the circle of radius 14 + 10 / 0.07^2.
    const Vec3 start = FxRenderParticleSwarm::swarmPosition(Vec3(0, 0, 0), 0, 0.0f);
    // 10 / 0.0049 = 2040.8, and adding 14 gives 2054.8, on the x axis.
    EXPECT_NEAR(start.x, 14 + 10 / (0.07f * 0.07f), 0.01);
    EXPECT_NEAR(start.x, 2054.8, 0.05);
    EXPECT_EQ(start.y, 0.0f);
    EXPECT_EQ(start.z, 0.0f);
    // Two targets of one particle index differ by the picture scale L times their distance:
    // 0.1 t^3 up to 5 s, plus 4 (t - 5)^2 after.
    struct Case {
        float t;
        double scale;
    } const cases[] = {{1, 0.1}, {5, 12.5}, {5.5f, 1 + 0.1 * 166.375}, {8, 36 + 51.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        for (int j : {0, 7}) {
            const Vec3 a = FxRenderParticleSwarm::swarmPosition(Vec3(0, 0, 0), j, c.t);
            // The second target is offset by (1, -0.5), so the y difference is -0.5 times the
            // scale.
            const Vec3 b = FxRenderParticleSwarm::swarmPosition(Vec3(1, -0.5f, 0), j, c.t);
            EXPECT_NEAR(b.x - a.x, c.scale, 1e-3 * c.scale);
            EXPECT_NEAR(b.y - a.y, -0.5 * c.scale, 1e-3 * c.scale);
        }
    }
    // Around 5 s the circles are small next to the picture.
    const Vec3 p = FxRenderParticleSwarm::swarmPosition(Vec3(1, 0, 0), 3, 5.0f);
    // At t = 5 the target (1, 0) is scaled to x = 12.5, and the particle must lie within 14.1 of
    // that point.
    EXPECT_NEAR(p.x, 12.5, 14.1);
    EXPECT_LT(std::hypot(p.x - 12.5, p.y), 14.1);
}

class SwarmFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/vantarswarmXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        writeTga("wide.tga", 4, 2, 255);   // 8 lit pixels
        writeTga("thin.tga", 1, 5, 255);   // one pixel wide
        writeTga("black.tga", 3, 3, 0);
        // 1025 × 1024 = 1,049,600 lit pixels, above the 1048576 named in the error message.
        writeTga("huge.tga", 1025, 1024, 255);  // one lit pixel more than kMaxParticles
        setCurrentDevice(&device);
    }
    void TearDown() override {
        setCurrentDevice(nullptr);
        for (const char* name : {"wide.tga", "thin.tga", "black.tga", "huge.tga"}) std::remove(path(name).c_str());
        std::remove(folder_.c_str());
    }
    std::string path(const char* name) const { return folder_ + "/" + name; }
    void writeTga(const char* name, int w, int h, int value) {
        std::FILE* file = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // Both bytes of width and height are written, so 1025 fits.
        const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          (unsigned char)w, (unsigned char)(w >> 8),
                                          (unsigned char)h, (unsigned char)(h >> 8), 32, 0};
        std::fwrite(header, 1, sizeof header, file);
        const unsigned char pixel[4] = {(unsigned char)value, (unsigned char)value,
                                        (unsigned char)value, 255};
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = pixel[i % 4];
        std::fwrite(pixels.data(), 1, pixels.size(), file);
        std::fclose(file);
    }
    // A swarm of image with texture, initialised; init's standard error in errors.
    void make(FxRenderParticleSwarm& swarm, const std::string& image, const std::string& texture) {
        image_ = image;
        texture_ = texture;
        swarm.setTextParam("image", image_.c_str());
        swarm.setTextParam("textureFilename", texture_.c_str());
        // size_ is 2, while the render log below expects pointSize(4).
        swarm.setFloatParam("particleSize", &size_);
        OutputCapture capture;
        swarm.init();
        errors = capture.err();
    }
    std::string folder_, image_, texture_, errors;
    float size_ = 2;
    RecordingDevice device;
};

TEST_F(SwarmFiles, RenderSetsItsViewAndMovesEveryParticle) {
    FxRenderParticleSwarm swarm;
    make(swarm, path("wide.tga"), path("wide.tga"));
    EXPECT_EQ(errors, "");
    ASSERT_EQ(swarm.getSwarm()->getCount(), 8);
    const Material* material = swarm.getSwarm()->getMaterial();
    ASSERT_EQ(material->getLayerCount(), 1);
    EXPECT_EQ(material->getLayer(0)->blend, kLayerAdditive);
    EXPECT_EQ(material->getLayer(0)->environment, 0);
    EXPECT_EQ(material->flags, kMaterialTransparent);
    // Before the first frame the particles sit on their targets.
    EXPECT_EQ(swarm.getSwarm()->getPositions()[5].x, swarm.getTargets()[5].x);

    swarm.localTime = 2.5f;
    device.clear();
    swarm.render();
    const std::vector<std::string> head(device.calls.begin(), device.calls.begin() + 4);
    // A 90° perspective with aspect 1.33333, near 0.05 and far 300, then the scene is moved 20
    // units along -z.
    EXPECT_EQ(head, (std::vector<std::string>{"setPerspective(90,1.33333,0.05,300)", "setMatrixMode(0)",
                                              "loadIdentity()", "translate(0,0,-20)"}));
    EXPECT_EQ(device.count("pointSize(4)"), 1);
    EXPECT_EQ(device.count("vertex3f("), 8);
    for (int j = 0; j < 8; ++j) {
        // Exact equality shows render stores the very values swarmPosition returns for time 2.5.
        const Vec3 expected = FxRenderParticleSwarm::swarmPosition(swarm.getTargets()[j], j, 2.5f);
        EXPECT_EQ(swarm.getSwarm()->getPositions()[j].x, expected.x);
        EXPECT_EQ(swarm.getSwarm()->getPositions()[j].y, expected.y);
    }
}

// Each image problem leaves zero particles, yet render still runs and draws exactly that many
// points; black.tga does so with no message at all.
TEST_F(SwarmFiles, UnusableImagesGiveNoParticlesAndAMissingTextureDrawsUntextured) {
    struct Case {
        const char* image;
        const char* texture;
        int particles;
        const char* message;  // in init's standard error
    } const cases[] = {
        {"thin.tga", "wide.tga", 0, "is narrower than 2 pixels"},
        {"missing.tga", "wide.tga", 0, "could not be read"},
        {"black.tga", "wide.tga", 0, nullptr},
        {"huge.tga", "wide.tga", 0, "has more than 1048576 non-black pixels"},
        {"wide.tga", "missing.tga", 8, "the particles draw untextured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        FxRenderParticleSwarm swarm;
        make(swarm, path(c.image), path(c.texture));
        EXPECT_EQ(swarm.getSwarm()->getCount(), c.particles);
        if (c.message) EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        else EXPECT_EQ(errors, "");
        device.clear();
        swarm.localTime = 1;
        swarm.render();
        // The vertex count matches the particle count, including zero.
        EXPECT_EQ(device.count("vertex3f("), c.particles);
        for (const Vec3* p = swarm.getSwarm()->getPositions();
             p != swarm.getSwarm()->getPositions() + c.particles; ++p)
            EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
    }
    FxRenderParticleSwarm untextured;
    make(untextured, path("wide.tga"), path("missing.tga"));
    // A missing texture leaves the material with no layers, so the eight particles draw
    // untextured.
    EXPECT_EQ(untextured.getSwarm()->getMaterial()->getLayerCount(), 0);
}

}  // namespace
