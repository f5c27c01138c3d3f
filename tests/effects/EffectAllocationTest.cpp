// The layer and the bars draw every frame of the show: their render must not allocate.
// This program counts every operator new while a render runs.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <string>

#include "effects/FxAsmParticles.h"
#include "effects/FxBallFuck.h"
#include "effects/FxDrawSpectrum.h"
#include "effects/FxGLLayerObject.h"
#include "effects/FxJumpingBoxes.h"
#include "effects/FxKnarkPlatta.h"
#include "effects/FxRenderParticleSwarm.h"
#include "effects/FxShellObjects.h"
#include "effects/FxSyncedTunnel.h"
#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessGL.h"
#include "support/OutputCapture.h"
#include "support/SyncedSceneFixture.h"

namespace {

class EffectAllocationTest : public HeadlessDeviceTest {
protected:
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        if (IsSkipped()) return;
        // A 1x1 picture for the layer, in a folder without "." in its path.
        char folder[] = "/tmp/vantarallocXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        std::FILE* file = std::fopen((folder_ + "/dot.tga").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const unsigned char tga[22] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0,
                                       10, 20, 30, 255};
        std::fwrite(tga, 1, sizeof tga, file);
        std::fclose(file);
    }
    void TearDown() override {
        std::remove((folder_ + "/dot.tga").c_str());
        std::remove(folder_.c_str());
        HeadlessDeviceTest::TearDown();
    }
    // Allocations made by three renders after a first one (which may warm up the driver).
    static long allocationsPerRenders(Effect& effect) {
        effect.render();
        CountAllocations allocations;
        for (int frame = 0; frame < 3; ++frame) {
            effect.localTime = 0.5f * frame;
            effect.render();
        }
        return allocations.count();
    }
    std::string folder_;
};

TEST_F(EffectAllocationTest, RendersDoNotAllocate) {
    const std::string texture = folder_ + "/dot.tga";
    for (const char* transparency : {"additive", "modulating"}) {
        SCOPED_TRACE(transparency);
        FxGLLayerObject layer;
        layer.setTextParam("textureFilename", texture.c_str());
        layer.setTextParam("alpha", "0.5+0.5*sin(t)");
        layer.setTextParam("uscroll", "t*0.1");
        layer.setTextParam("motionx", "sin(t)");
        layer.setTextParam("motiony", "cos(t)");
        layer.setTextParam("sizex", "1+t");
        layer.setTextParam("sizey", "2");
        layer.setTextParam("angle", "t*90");
        layer.setTextParam("transparency", transparency);
        {
            OutputCapture quiet;
            layer.init();
        }
        EXPECT_EQ(allocationsPerRenders(layer), 0);
    }
    FxDrawSpectrum bars;
    EXPECT_EQ(allocationsPerRenders(bars), 0);
}

// The synced scenes and particle effects, over many frames of changing music: camera cuts,
// kicks, swelling and wrapping rings all happen while the counter runs.
class SceneAllocationTest : public SyncedSceneGLTest {
protected:
    // Allocations over the second of two runs of 150 frames at 30 per second (the first
    // run lets the software GL driver build the shader variants the frames need, which it
    // does with operator new); spectrum may be null.
    template <typename Scene>
    static long allocationsOverFrames(Scene& effect, std::array<float, 256>* spectrum) {
        long count = 0;
        for (int run = 0; run < 2; ++run) {
            CountAllocations allocations;
            for (int frame = 0; frame < 150; ++frame) {
                if (spectrum) {
                    // Loud and silent stretches: band 1 above the cut level half of the time.
                    const bool loud = (frame / 10) % 2 == 0;
                    for (int i = 0; i < 16; ++i) (*spectrum)[i] = loud ? 0.15f : 0.0f;
                }
                effect.localTime = run * 5.0f + frame / 30.0f;
                effect.render();
            }
            count = allocations.count();
        }
        return count;
    }
};

TEST_F(SceneAllocationTest, SyncedScenesDoNotAllocatePerFrame) {
    object = path("sphere.lwo");
    object2 = path("tetra.lwo");
    numParticles = 300;
    depth = 6;
    n = 8;
    speed = 30;  // rings wrap within the run
    pSpeed = 20;
    Fed<FxKnarkPlatta> knark;
    Fed<FxJumpingBoxes> boxes;
    Fed<FxSyncedTunnel> tunnel;
    Fed<FxBallFuck> ball;
    Fed<FxShellObjects> shells;
    setUp(knark);
    setUp(boxes);
    setUp(tunnel);
    setUp(ball);
    setUp(shells);
    EXPECT_EQ(allocationsOverFrames(knark, &knark.spectrum), 0);
    EXPECT_EQ(allocationsOverFrames(boxes, &boxes.spectrum), 0);
    EXPECT_EQ(allocationsOverFrames(tunnel, &tunnel.spectrum), 0);
    EXPECT_EQ(allocationsOverFrames(ball, &ball.spectrum), 0);
    EXPECT_EQ(allocationsOverFrames(shells, &shells.spectrum), 0);
    EXPECT_GT(shells.getSwitchTime(), 0.0f);  // the run did cut
}

TEST_F(SceneAllocationTest, ParticleEffectsDoNotAllocatePerFrame) {
    FxRenderParticleSwarm swarm;
    float size = 2;
    swarm.setTextParam("image", particleFilename.c_str());
    swarm.setTextParam("textureFilename", particleFilename.c_str());
    swarm.setFloatParam("particleSize", &size);
    {
        OutputCapture quiet;
        swarm.init();
    }
    EXPECT_EQ(allocationsOverFrames(swarm, nullptr), 0);
    for (const char* name : {"BlixtCalc", "BlixtCalc2", "ShitCalc"}) {
        SCOPED_TRACE(name);
        FxAsmParticles particles;
        int count = 200;
        particles.setIntParam("numParticles", &count);
        particles.setTextParam("calc", name);
        particles.setTextParam("textureFilename", particleFilename.c_str());
        {
            OutputCapture quiet;
            particles.init();
        }
        EXPECT_EQ(allocationsOverFrames(particles, nullptr), 0);
    }
}

}  // namespace
