// Motions and camera motions: defaults, key-to-slot mapping, evaluation, and the one message
// a channel that does not compile gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "scene/CameraMotion.h"
#include "scene/Motion.h"
#include "tests/support/OutputCapture.h"

namespace {

// Compares each component with gtest's float tolerance rather than exactly.
void expectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

}  // namespace

// Defaults hold for any t: a motion is the identity, with scaling 1, and the camera sits at (0, 0,
// -30) looking at the origin with y up. Compiling the defaults prints nothing.
TEST(Motion, DefaultsAreTheIdentityAndTheCameraLooksDownZ) {
    OutputCapture capture;
    Motion motion;
    CameraMotion camera;
    ASSERT_TRUE(motion.compile());
    ASSERT_TRUE(camera.compile());
    for (float t : {0.0f, 1.5f, 100.0f}) {
        expectVec(motion.position(t), 0, 0, 0);
        expectVec(motion.orientation(t), 0, 0, 0);
        expectVec(motion.scaling(t), 1, 1, 1);
        expectVec(camera.position(t), 0, 0, -30);
        expectVec(camera.up(t), 0, 1, 0);
        expectVec(camera.target(t), 0, 0, 0);
    }
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(capture.out(), "");
}

// Each key gets the text "100+i + t", which evaluates to 102 + i at t = 2, so a key sent to the
// wrong slot or component shows up as a wrong value.
TEST(Motion, EveryKeyReachesItsSlot) {
    // Each key gets a distinct value; the slot and component it comes out of must match.
    struct Key { const char* key; int slot; int component; };
    const Key motionKeys[] = {
        {"position.x", 0, 0},    {"position.y", 0, 1},    {"position.z", 0, 2},
        {"orientation.x", 1, 0}, {"orientation.y", 1, 1}, {"orientation.z", 1, 2},
        {"scaling.x", 2, 0},     {"scaling.y", 2, 1},     {"scaling.z", 2, 2}};
    // Camera keys share position with motion but replace orientation and scaling with up and
    // target.
    const Key cameraKeys[] = {  // camera slots: 0 position, 1 up, 2 target
        {"position.x", 0, 0}, {"position.y", 0, 1}, {"position.z", 0, 2},
        {"up.x", 1, 0},       {"up.y", 1, 1},       {"up.z", 1, 2},
        {"target.x", 2, 0},   {"target.y", 2, 1},   {"target.z", 2, 2}};

    Motion motion;
    CameraMotion camera;
    for (int i = 0; i < 9; ++i) {
        const std::string value = std::to_string(100 + i) + " + t";
        ASSERT_TRUE(motion.setChannelText(motionKeys[i].key, value));
        ASSERT_TRUE(camera.setChannelText(cameraKeys[i].key, value));
    }
    ASSERT_TRUE(motion.compile());
    ASSERT_TRUE(camera.compile());
    const float t = 2.0f;
    const Vec3 motionSlots[3] = {motion.position(t), motion.orientation(t), motion.scaling(t)};
    const Vec3 cameraSlots[3] = {camera.position(t), camera.up(t), camera.target(t)};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(motionSlots[motionKeys[i].slot][motionKeys[i].component], 102.0f + i)
            << motionKeys[i].key;
        EXPECT_EQ(cameraSlots[cameraKeys[i].slot][cameraKeys[i].component], 102.0f + i)
            << cameraKeys[i].key;
    }

    // Keys of the other kind, and anything else, name no channel and change nothing.
    for (const char* key : {"target.x", "up.y", "name", "position", "Position.x", ""})
        EXPECT_FALSE(motion.setChannelText(key, "5")) << key;
    // The camera rejects the motion-only keys and an unknown component such as w; the motion's
    // list above shows keys are case-sensitive and the empty key names nothing.
    for (const char* key : {"orientation.x", "scaling.z", "position.w"})
        EXPECT_FALSE(camera.setChannelText(key, "5")) << key;
}

// Setting a key twice keeps the last text: "5 + 2*t" at t = 1.5 gives 8, and getChannelText(0)
// returns it, so channel 0 is position.x. Orientation is in degrees: t*90 at 0.5 is 45.
TEST(Motion, ExpressionsOfTimeWithSpacesAndTheLastValueWins) {
    Motion motion;
    motion.setChannelText("position.x", "1");
    motion.setChannelText("position.x", "5 + 2*t");
    motion.setChannelText("orientation.y", "t*90");
    motion.setChannelText("scaling.z", "sin(t) * 10");
    ASSERT_TRUE(motion.compile());
    EXPECT_FLOAT_EQ(motion.position(1.5f).x, 8.0f);
    EXPECT_FLOAT_EQ(motion.orientation(0.5f).y, 45.0f);  // degrees, as the node uses them
    EXPECT_FLOAT_EQ(motion.scaling(1.0f).z, static_cast<float>(std::sin(1.0) * 10));
    EXPECT_EQ(motion.getChannelText(0), "5 + 2*t");

    // The setters compile at once.
    CameraMotion camera;
    // setTarget compiles its channels itself, so target(2) gives (2, 4, 6) with no compile() call.
    camera.setTarget("t", "2*t", "3*t");
    expectVec(camera.target(2), 2, 4, 6);
}

// Each broken text must give exactly one stderr line, starting with the source, the line number
// passed to setChannelText, the motion name and the key. Non-empty texts also give the position
// and the quoted text.
TEST(Motion, ABrokenExpressionIsReportedOnceAndEvaluatesToZero) {
    struct Case { const char* text; const char* expectedStart; };
    const Case cases[] = {
        {"5 + * t", "scene file \"scenes/ball.txt\" line 12: motion \"spin\", key \"orientation.y\": "},
        {"sin(t", "scene file \"scenes/ball.txt\" line 12: motion \"spin\", key \"orientation.y\": "},
        {"", "scene file \"scenes/ball.txt\" line 12: motion \"spin\", key \"orientation.y\": empty "
             "expression\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OutputCapture capture;
        Motion motion;
        motion.setName("spin");
        motion.setSource("scenes/ball.txt");
        motion.setChannelText("orientation.y", c.text, 12);
        motion.setChannelText("position.x", "t");
        // compile returns false when any channel fails, yet the working channels still evaluate:
        // position.x = t gives 3 at t = 3.
        EXPECT_FALSE(motion.compile());
        const std::string err = capture.err();
        EXPECT_EQ(err.compare(0, std::string(c.expectedStart).size(), c.expectedStart), 0) << err;
        // One message, ended by the framework's line end.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        if (*c.text) {
            EXPECT_NE(err.find(std::string(" at position ")), std::string::npos) << err;
            EXPECT_NE(err.find(std::string("in \"") + c.text + "\""), std::string::npos) << err;
        }
        EXPECT_EQ(motion.orientation(3).y, 0.0f);
        EXPECT_EQ(motion.position(3).x, 3.0f);  // the other channels are unaffected
        // Channel 4 is the broken orientation.y and channel 0 the working position.x, following
        // the key order position, orientation, scaling, each x, y, z.
        EXPECT_FALSE(motion.channelValid(4));
        EXPECT_TRUE(motion.channelValid(0));
        EXPECT_EQ(capture.out(), "");
    }

    // Without a source or line the message says less, but still names motion and key.
    OutputCapture capture;
    // Without setSource or a line number the prefix is just "scene file:", still followed by
    // motion and key; ")(" fails at position 0.
    CameraMotion camera;
    camera.setName("cam");
    camera.setChannelText("up.z", ")(");
    camera.compile();
    const std::string prefix = "scene file: motion \"cam\", key \"up.z\": ";
    EXPECT_EQ(capture.err().compare(0, prefix.size(), prefix), 0) << capture.err();
    EXPECT_NE(capture.err().find("at position 0 in \")(\""), std::string::npos) << capture.err();
}

// 10^400 overflows to infinity and its difference with itself is NaN. Each non-finite channel
// gives 0 instead and is reported at the first evaluation, t = 1, but not again at t = 2, so
// stderr holds exactly three lines. scaling.z yields 0, not its default 1, because the channel is
// set.
TEST(Motion, NonFiniteValuesBecomeZeroAndAreReportedOncePerChannel) {
    OutputCapture capture;
    Motion motion;
    motion.setName("wild");
    motion.setSource("s.txt");
    motion.setChannelText("position.x", "10^400", 3);       // infinite
    motion.setChannelText("position.y", "if(t < 5, 10^400 - 10^400, 2)", 4);  // NaN until 5
    motion.setChannelText("scaling.z", "-exp(t*1000)", 5);  // minus infinite
    ASSERT_TRUE(motion.compile());
    for (float t : {1.0f, 2.0f}) {
        expectVec(motion.position(t), 0, 0, 0);
        expectVec(motion.scaling(t), 1, 1, 0);
    }
    // Once t passes 5 the if picks 2, and the finite value is used as it is.
    EXPECT_FLOAT_EQ(motion.position(9).y, 2.0f);  // finite again: the value itself
    EXPECT_EQ(capture.err(),
              "scene file \"s.txt\" line 3: motion \"wild\", key \"position.x\": the value is "
              "infinite at t = 1.000; 0 is used instead (reported once)\n"
              "scene file \"s.txt\" line 4: motion \"wild\", key \"position.y\": the value is "
              "not a number at t = 1.000; 0 is used instead (reported once)\n"
              "scene file \"s.txt\" line 5: motion \"wild\", key \"scaling.z\": the value is "
              "minus infinite at t = 1.000; 0 is used instead (reported once)\n");
}
