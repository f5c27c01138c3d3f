// One headless GL frame of each synced scene and particle effect, checked where its
// geometry puts (or keeps out) something visible. 160 x 120 pixels: with the effects' 90
// degree, 4:3 projection a unit at distance d spans 60 / d pixels.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "effects/FxAsmParticles.h"
#include "effects/FxBallFuck.h"
#include "effects/FxJumpingBoxes.h"
#include "effects/FxKnarkPlatta.h"
#include "effects/FxRenderParticleSwarm.h"
#include "effects/FxShellObjects.h"
#include "effects/FxSyncedTunnel.h"
#include "support/HeadlessGL.h"
#include "support/OutputCapture.h"
#include "support/SyncedSceneFixture.h"

namespace {

class EffectFrames : public SyncedSceneTest {
protected:
    void SetUp() override {
        SyncedSceneTest::SetUp();
        gl_ = std::make_unique<HeadlessGL>(160, 120);
        if (!gl_->ok()) GTEST_SKIP() << "no headless OpenGL: " << gl_->error();
        device_ = std::make_unique<GLRenderDevice>();
        setCurrentDevice(device_.get());
        // A cube of half-size 4 for objects seen from afar.
        LwoWriter cube;
        for (int p = 0; p < 8; ++p) cube.addPoint(p & 1 ? 4 : -4, p & 2 ? 4 : -4, p & 4 ? 4 : -4);
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) {
            cube.addPolygon({f[0], f[1], f[2]});
            cube.addPolygon({f[0], f[2], f[3]});
        }
        ASSERT_TRUE(cube.write(path("big.lwo")));
    }
    void TearDown() override {
        std::remove(path("big.lwo").c_str());
        setCurrentDevice(nullptr);
        device_.reset();
        gl_.reset();
        SyncedSceneTest::TearDown();
    }
    // Clears to black and draws one frame of effect at time t.
    void draw(Effect& effect, float t) {
        device_->setClearColor(0xff000000u);
        device_->clearColorBuffer();
        device_->clearDepthBuffer();
        effect.localTime = t;
        OutputCapture quiet;
        effect.render();
        if (const char* folder = std::getenv("VANTAR_FRAME_DUMP")) dump(folder, effect.typeName());
    }
    bool lit(int x, int y) const {
        const auto p = gl_->readPixel(x, y);
        return p[0] + p[1] + p[2] > 30;
    }
    int litCount(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += lit(x, y) ? 1 : 0;
        return n;
    }
    void dump(const char* folder, const std::string& name) const {
        std::FILE* f = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P6 160 120 255\n");
        for (int y = 119; y >= 0; --y)
            for (int x = 0; x < 160; ++x) std::fwrite(gl_->readPixel(x, y).data(), 1, 3, f);
        std::fclose(f);
    }
    std::unique_ptr<HeadlessGL> gl_;
    std::unique_ptr<GLRenderDevice> device_;
};

TEST_F(EffectFrames, KnarkPlattaLeavesTheMiddleBandEmptyBetweenItsGrids) {
    object = path("big.lwo");
    Fed<FxKnarkPlatta> grids;
    setUp(grids);
    draw(grids, 0.5f);
    // At distance 20, 3 pixels per unit: the grids start at x = +-10 (pixel 80 -+ 30), less
    // the copies' half-size 0.9 and a little for perspective.
    EXPECT_EQ(litCount(56, 20, 104, 100), 0);
    EXPECT_TRUE(lit(80 - 36, 60));  // the copies at x = +-12, y = 0
    EXPECT_TRUE(lit(80 + 36, 60));
    EXPECT_TRUE(lit(80 - 30, 60 + 24));  // x = +-10, y = 8
    EXPECT_TRUE(lit(80 + 30, 60 - 30));  // x = -+10, y = -10
}

TEST_F(EffectFrames, JumpingBoxesRowRunsThroughTheCentre) {
    object = path("sphere.lwo");
    Fed<FxJumpingBoxes> boxes;
    setUp(boxes);
    draw(boxes, 0.0f);
    // Camera 0 looks at the origin from 49 units out: band 8's pair sits there.
    EXPECT_GT(litCount(76, 56, 84, 64), 8);
    EXPECT_LT(litCount(0, 0, 159, 119), 160 * 120 / 8);
}

TEST_F(EffectFrames, TunnelRingsLeaveTheAxisOpen) {
    object = path("sphere.lwo");
    numParticles = 0;
    depth = 8;
    n = 8;
    Fed<FxSyncedTunnel> tunnel;
    setUp(tunnel);
    draw(tunnel, 0.0f);
    // No copy comes closer to the axis than 5 - 2 - 1 units: 3 pixels at the far end (40).
    EXPECT_EQ(litCount(79, 59, 81, 61), 0);
    EXPECT_GT(litCount(0, 0, 159, 119), 400);
}

TEST_F(EffectFrames, BallSitsInTheMiddle) {
    object = path("sphere.lwo");
    Fed<FxBallFuck> ball;
    setUp(ball);
    draw(ball, 0.0f);
    // Radius 10 at 31 units: about 19 pixels around the centre.
    EXPECT_EQ(litCount(70, 50, 90, 70), 21 * 21);
    EXPECT_EQ(litCount(0, 0, 40, 119) + litCount(120, 0, 159, 119), 0);
}

TEST_F(EffectFrames, ShellParticlesStandInAThinColumnThroughTheCentre) {
    object = path("empty.lwo");
    numParticles = 2000;
    Fed<FxShellObjects> shells;
    setUp(shells);
    draw(shells, 0.0f);
    // Camera 0 starts 19 units out, looking down at the origin.
    EXPECT_GT(litCount(78, 40, 82, 80), 20);
    EXPECT_EQ(litCount(0, 0, 70, 119) + litCount(90, 0, 159, 119), 0);
}

TEST_F(EffectFrames, SwarmFormsThePictureAtFiveSeconds) {
    // The 2 x 2 picture: targets (-1, 1), (0, 1), (-1, 0), (0, 0); at 5 s scaled 12.5, each
    // particle within 1.8 units of it, 3 pixels per unit at distance 20.
    FxRenderParticleSwarm swarm;
    float size = 2;
    std::string image = particleFilename;
    swarm.setTextParam("image", image.c_str());
    swarm.setTextParam("textureFilename", image.c_str());
    swarm.setFloatParam("particleSize", &size);
    {
        OutputCapture quiet;
        swarm.init();
    }
    draw(swarm, 5.0f);
    int total = 0;
    for (int ty : {0, 1}) {
        for (int tx : {-1, 0}) {
            const int x = 80 + static_cast<int>(37.5 * tx), y = 60 + static_cast<int>(37.5 * ty);
            const int near = litCount(x - 7, y - 7, x + 7, y + 7);
            EXPECT_GT(near, 0) << tx << " " << ty;
            total += near;
        }
    }
    EXPECT_EQ(litCount(0, 0, 159, 119), total);
}

TEST_F(EffectFrames, CalculatedRingFliesThroughItsCentreAtTenSeconds) {
    // BlixtCalc2 at 10 s: centre (0, 4, -4) plus the cloud offset (-3, 3, 0), seen from
    // (0, 0, -30): right of and above the middle (x mirrored looking along +z).
    FxAsmParticles ring;
    int count = 400;
    std::string calc = "BlixtCalc2", texture = particleFilename;
    ring.setIntParam("numParticles", &count);
    ring.setTextParam("calc", calc.c_str());
    ring.setTextParam("textureFilename", texture.c_str());
    {
        OutputCapture quiet;
        ring.init();
    }
    draw(ring, 10.0f);
    EXPECT_GT(litCount(80, 60, 120, 110), 400);
    EXPECT_EQ(litCount(0, 0, 40, 30), 0);
    EXPECT_EQ(litCount(0, 0, 159, 10), 0);
}

}  // namespace
