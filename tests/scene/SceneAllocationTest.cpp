// A scripted scene's frame (camera, 50 mesh objects with motions, a 10,000-point particle
// cloud) is drawn every frame of the show: it must not allocate. This program counts every
// operator new while frames run on the headless GL device.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "framework/Output.h"
#include "render/GlExtensions.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessGL.h"
#include "support/SceneFixtures.h"

class SceneAllocationTest : public HeadlessDeviceTest {};

TEST_F(SceneAllocationTest, FramesAllocateNothing) {
    ASSERT_TRUE(loadGlExtensions());
    Output::Sink sink;  // the camera's "clearing" lines, into room reserved beforehand
    sink.out.reserve(1 << 16);
    Output::Sink* previous = Output::sink();
    Output::setSink(&sink);

    BusyScene scene;
    // The software rasteriser compiles its shaders lazily (in C++, through operator new)
    // when the first frames are flushed: warm it up first.
    for (int frame = 0; frame < 3; ++frame) {
        scene.frame(*device_, frame * 0.1f);
        glFinish();
    }
    sink.out.clear();
    CountAllocations allocations;
    for (int frame = 3; frame < 8; ++frame) {
        scene.frame(*device_, frame * 0.1f);
        glFinish();
    }
    const long count = allocations.count();
    Output::setSink(previous);

    EXPECT_EQ(count, 0);
    std::string expected;
    for (int frame = 3; frame < 8; ++frame) expected += "clearing\n";
    EXPECT_EQ(sink.out, expected);
}
