// The layer and the bars draw every frame of the show: their render must not allocate.
// This program counts every operator new while a render runs.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "effects/FxDrawSpectrum.h"
#include "effects/FxGLLayerObject.h"
#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessGL.h"
#include "support/OutputCapture.h"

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

}  // namespace
