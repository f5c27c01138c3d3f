// The camera: its frame sequence, the trace lines, its camera motion, and the repair of a
// degenerate look-at so that no NaN reaches the matrix.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "scene/Camera.h"
#include "scene/CameraMotion.h"
#include "scene/SceneNode.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/OutputCapture.h"

namespace {

using Lines = std::vector<std::string>;

// Acts as the camera's root. Drawing it appends "root" and the time to the device's call list,
// which shows where in the frame the scene is drawn. It casts the device to RecordingDevice, so it
// may only be rendered on one.
class ProbeNode : public SceneNode {
public:
    void render(RenderDevice& device, float time) override {
        static_cast<RecordingDevice&>(device).calls.push_back("root " + std::to_string(time));
    }
};

// Compares vectors bit for bit, which is stricter than ==: -0 and 0 differ, and a NaN matches only
// an identical NaN.
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

}  // namespace

TEST(Camera, FrameSequenceWithAndWithoutClearing) {
    RecordingDevice device;
    ProbeNode root;
    Camera camera(&root);
    camera.position.set(1, 2, 3);
    camera.target.set(4, 5, 6);
    camera.up.set(0, 1, 0);

    OutputCapture capture;
    camera.render(device, 2.5f);
    // Without the clear flag a frame runs as follows: projection setup, a push, a depth clear,
    // lookAt, the root at time 2.5, then the matching pop.
    EXPECT_EQ(device.calls,
              (Lines{"setMatrixMode(1)", "setPerspective(90,1.33333,1,1000)", "setMatrixMode(0)",
                     "pushMatrix()", "enableDepthWrite()", "clearDepthBuffer()",
                     "lookAt(1,2,3,4,5,6,0,1,0)", "root 2.500000", "setMatrixMode(0)",
                     "popMatrix()"}));
    EXPECT_EQ(capture.out(), "");

    Color blue;
    blue.set(0, 0, 32);
    camera.setClearColor(blue);
    camera.setClearFlag(true);
    for (int frame = 0; frame < 2; ++frame) {
        device.clear();
        camera.render(device, 0);
        // Calls 4 to 7 are the clearing steps. The blue (0, 0, 32) is recorded as 0x00200000, with
        // 32 shown as 0x20 in bits 16 to 23. Two frames check that the clear repeats on every
        // frame and that each one prints "clearing".
        EXPECT_EQ(Lines(device.calls.begin() + 4, device.calls.begin() + 8),
                  (Lines{"setClearColor(0x00200000)", "clearColorBuffer()", "enableDepthWrite()",
                         "clearDepthBuffer()"}));
    }
    EXPECT_EQ(capture.out(), "clearing\nclearing\n");

    // Without a root the camera still sets up and clears.
    Camera empty;
    EXPECT_EQ(empty.getRoot(), nullptr);
    device.clear();
    empty.render(device, 0);
    // The count is nine, the ten calls of the first frame less the root's own line.
    EXPECT_EQ(device.calls.size(), 9u);
    empty.setRoot(&root);
    EXPECT_EQ(empty.getRoot(), &root);
}

TEST(Camera, MotionsAnnounceTheirCountAndTheFirstOneMovesTheCamera) {
    auto first = std::make_unique<CameraMotion>();
    first->setChannelText("position.x", "t");
    first->setChannelText("up.x", "2*t");
    first->setChannelText("target.x", "3*t");
    first->compile();
    auto second = std::make_unique<CameraMotion>();
    second->compile();

    Camera camera;
    camera.update(4);  // no motion yet: nothing moves
    EXPECT_TRUE(sameBits(camera.position, Vec3(0, 0, 0)));
    OutputCapture capture;
    camera.addMotion(first.get());
    camera.addMotion(second.get());
    EXPECT_EQ(capture.out(), std::string("Nu finns 1 r\xF6relser\nNu finns 2 r\xF6relser\n"));
    EXPECT_EQ(camera.getMotionCount(), 2);
    camera.update(4);
    // Only the first motion moves the camera. Position.x = t gives 4, up.x = 2*t gives 8 and
    // target.x = 3*t gives 12. Position.z comes out as -30 and up.y as 1, although no channel sets
    // them.
    EXPECT_TRUE(sameBits(camera.position, Vec3(4, 0, -30)));
    EXPECT_TRUE(sameBits(camera.up, Vec3(8, 1, 0)));
    EXPECT_TRUE(sameBits(camera.target, Vec3(12, 0, 0)));
}

TEST(Camera, DegenerateViewsAreRepairedAndSoundOnesPassUnchanged) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* what;
        Vec3 eye, target, up;
        Vec3 eyeOut, targetOut, upOut;
    };
    // Each case gives an input view and the view soundView must return. A sound view comes back
    // unchanged. A target on the eye becomes one unit down -Z from it. An up that is zero, NaN or
    // along the view becomes +Y, or +Z when looking along Y. A NaN or infinite coordinate becomes
    // 0. With the eye at z = 1e30, subtracting 1 leaves 1e30 in float, so the expected eye there
    // is the origin.
    const Case cases[] = {
        {"sound", {1, 2, 3}, {4, 5, 6}, {0.3f, 1, 0}, {1, 2, 3}, {4, 5, 6}, {0.3f, 1, 0}},
        {"never moved", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"eye on target", {5, 5, 5}, {5, 5, 5}, {0, 1, 0}, {5, 5, 5}, {5, 5, 4}, {0, 1, 0}},
        {"zero up", {0, 0, -30}, {0, 0, 0}, {0, 0, 0}, {0, 0, -30}, {0, 0, 0}, {0, 1, 0}},
        {"up along the view", {0, 0, -30}, {0, 0, 0}, {0, 0, 2}, {0, 0, -30}, {0, 0, 0}, {0, 1, 0}},
        {"up against the view", {0, 0, -30}, {0, 0, 0}, {0, 0, -1}, {0, 0, -30}, {0, 0, 0}, {0, 1, 0}},
        {"looking down Y, up Y", {0, 10, 0}, {0, 0, 0}, {0, 1, 0}, {0, 10, 0}, {0, 0, 0}, {0, 0, 1}},
        {"NaN eye", {nan, 0, 0}, {0, 0, 5}, {0, 1, 0}, {0, 0, 0}, {0, 0, 5}, {0, 1, 0}},
        {"infinite target", {1, 1, 1}, {inf, 0, 0}, {0, 1, 0}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}},
        {"huge, off the Z axis", {1e30f, 0, 0}, {1e30f, 0, 0}, {0, 1, 0}, {1e30f, 0, 0}, {1e30f, 0, -1}, {0, 1, 0}},
        {"NaN up", {0, 0, -30}, {0, 0, 0}, {0, nan, 0}, {0, 0, -30}, {0, 0, 0}, {0, 1, 0}},
        {"huge eye on target", {0, 0, 1e30f}, {0, 0, 1e30f}, {0, 1, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 eye, target, up;
        Camera::soundView(c.eye, c.target, c.up, eye, target, up);
        EXPECT_TRUE(sameBits(eye, c.eyeOut)) << eye.x << " " << eye.y << " " << eye.z;
        EXPECT_TRUE(sameBits(target, c.targetOut)) << target.x << " " << target.y << " " << target.z;
        EXPECT_TRUE(sameBits(up, c.upOut)) << up.x << " " << up.y << " " << up.z;
    }

    // The camera hands the repaired view to the device.
    RecordingDevice device;
    Camera camera;
    camera.render(device, 0);
    // A default camera never moved, so the device must get the repaired "never moved" view.
    EXPECT_GE(device.find("lookAt(0,0,0,0,0,-1,0,1,0)"), 0);
}
