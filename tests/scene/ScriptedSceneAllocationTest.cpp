// A frame of a scripted scene allocates nothing: 50 moving mesh objects and a particle cloud
// of 10,000 points, drawn on real GL. This program counts every operator new while a frame
// renders.

#include <gtest/gtest.h>

#include "framework/Output.h"
#include "scene/FxScriptedScene.h"
#include "support/AllocationCounter.h"
#include "support/BigSceneFixture.h"
#include "support/HeadlessGL.h"

namespace {

class ScriptedSceneAllocationTest : public HeadlessDeviceTest {};

TEST_F(ScriptedSceneAllocationTest, FramesDoNotAllocate) {
    BigSceneFixture fixture;
    const std::string path = fixture.scenePath();
    FxScriptedScene effect;
    {
        OutputCapture quiet;
        effect.setTextParam("scriptFileName", path.c_str());
        effect.init();
        EXPECT_EQ(quiet.err(), "");
    }
    ASSERT_EQ(effect.scene().meshObjects.size(), std::size_t(BigSceneFixture::kMeshObjects + 1));
    ASSERT_EQ(effect.scene().root->getChildren().size(), 11u);
    // The first frames warm up the driver (llvmpipe builds its state variants with new).
    for (int frame = 0; frame < 5; ++frame) {
        effect.localTime = 0.1f * frame;
        effect.render();
    }
    CountAllocations allocations;
    for (int frame = 0; frame < 10; ++frame) {
        effect.localTime = 1.0f + 0.1f * frame;
        effect.render();
    }
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
