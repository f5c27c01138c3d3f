// The synced scenes on a RecordingDevice: the frame's setup, each type's object transforms
// for silent and given spectra, the camera cuts, the shared generator's draws, and the
// guards against broken parameters and objects.

#include "effects/FxSyncedScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "effects/FxBallFuck.h"
#include "effects/FxJumpingBoxes.h"
#include "effects/FxKnarkPlatta.h"
#include "effects/FxShellObjects.h"
#include "effects/FxSyncedTunnel.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "scene/MeshObject.h"
#include "scene/ParticleCloud.h"
#include "support/OutputCapture.h"
#include "support/RecordingDevice.h"
#include "support/SyncedSceneFixture.h"

namespace {

const double kPi = M_PI;

class SyncedScenes : public SyncedSceneTest {
protected:
    void SetUp() override {
        SyncedSceneTest::SetUp();
        setCurrentDevice(&device);
    }
    void TearDown() override {
        setCurrentDevice(nullptr);
        SyncedSceneTest::TearDown();
    }
    // The calls of one frame at t.
    template <typename Scene>
    std::vector<std::string> frame(Scene& scene, float t) {
        // Clearing first leaves only this frame's calls in the list. That is why tests can read
        // calls[6] as the lookAt that follows the six setup calls.
        device.clear();
        // The capture keeps the frame's output out of the test log. err() is read before `quiet`
        // leaves scope, so frameErrors holds only this frame's stderr.
        OutputCapture quiet;
        scene.frame(t);
        frameErrors = quiet.err();
        return device.calls;
    }
    // Tests read `device` both through the list that frame returns and through device.count after
    // a frame.
    RecordingDevice device;
    // This is replaced by every frame call, so a test that wants errors across frames must add
    // them up itself.
    std::string frameErrors;
};

// --- The base ------------------------------------------------------------------------------

TEST_F(SyncedScenes, BaseSetsTheViewFromFortyBackAndDrawsNothing) {
    // The expected list is the whole base frame, in order: projection mode, a 90 degree
    // perspective, modelview identity, depth test and depth write, then a lookAt from z = -40. No
    // draw calls follow.
    Fed<FxSyncedScene> scene;
    setUp(scene);
    const std::vector<std::string> expected = {
        "setMatrixMode(1)", "setPerspective(90,1.33333,1,1000)", "setMatrixMode(0)",
        "loadIdentity()",   "enableDepthTest()",                 "enableDepthWrite()",
        "lookAt(-0,-0,-40,0,0,0,0,1,0)",
    };
    // Filling every band to 1 shows that even full loudness makes the base scene draw nothing.
    scene.spectrum.fill(1.0f);
    EXPECT_EQ(frame(scene, 3.0f), expected);
    EXPECT_EQ(scene.typeName(), "FxSyncedScene");
    // A clone must report the same type name as the scene it came from.
    EXPECT_EQ(scene.clone()->typeName(), "FxSyncedScene");
}

// Each case is applied to both objects. The mode text is matched exactly, so "Additive" and ""
// fall to the modulating blend. No texture gives a lit material with no layer. A texture that
// fails to load gives flags 0 and no layer.
TEST_F(SyncedScenes, MaterialsFollowTheTextureParametersAndCombineWords) {
    struct Case {
        const char* texture;  // "" or the texture's file name in the folder
        const char* mode;
        int flags;
        int layers;
        int blend;
    } const cases[] = {
        {"", "additive", kMaterialLit, 0, 0},
        {"dot.tga", "additive", 0, 1, kLayerAdditive},
        {"dot.tga", "replacing", 0, 1, kLayerReplacing},
        {"dot.tga", "Additive", 0, 1, kLayerModulating},  // compared exactly
        {"dot.tga", "", 0, 1, kLayerModulating},
        {"missing.tga", "additive", 0, 0, 0},  // a texture that fails: drawn untextured
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.texture) + " " + c.mode);
        // An empty texture stays an empty parameter, not a path into the test folder.
        textureFilename = *c.texture ? path(c.texture) : "";
        mode = c.mode;
        // object2 gets the same texture and mode, so both objects in the loop can be held to one
        // case.
        textureFilename2 = textureFilename;
        mode2 = c.mode;
        object2 = path("tetra.lwo");
        FxJumpingBoxes scene;
        setUp(scene);
        for (MeshObject* o : {scene.getObject(), scene.getObject2()}) {
            ASSERT_NE(o, nullptr);
            const Material* m = o->getMaterial();
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->flags, c.flags);
            ASSERT_EQ(m->getLayerCount(), c.layers);
            // The blend and environment are checked only when a layer exists; layer 0 is always
            // expected to use environment 1.
            if (c.layers) {
                EXPECT_EQ(m->getLayer(0)->blend, c.blend);
                EXPECT_EQ(m->getLayer(0)->environment, 1);
            }
        }
        // The colours and the particle material do not depend on the texture case.
        EXPECT_EQ(scene.getObject()->getMaterial()->diffuse.r, 160);
        EXPECT_EQ(scene.getObject2()->getMaterial()->specular.g, 100);
        EXPECT_EQ(scene.getParticles()->getMaterial()->flags, kMaterialTransparent);
        EXPECT_EQ(scene.getParticles()->getCount(), numParticles);
    }
}

// --- Failed loads and missing parts -------------------------------------------------------

TEST_F(SyncedScenes, AnObjectThatFailsToLoadIsNotDrawnAndTheRestGoesOn) {
    // Only the first object fails; object2 is valid, so FxShellObjects still has one object to
    // draw.
    object = path("missing.lwo");
    object2 = path("tetra.lwo");
    // The lambda takes the scene twice: as the base type for getObject and typeName, and as the
    // Fed wrapper whose spectrum and frame the test drives. Three times are used, 0, 1.5 and 3 s,
    // so frames after the 1.2 s camera gap are covered too.
    auto check = [&](FxSyncedScene& scene, auto& fed, int expectedDraws, bool particlesDrawn) {
        SCOPED_TRACE(scene.typeName());
        setUp(scene);
        EXPECT_EQ(scene.getObject(), nullptr);
        EXPECT_NE(initOutput.find("object \"" + object + "\" could not be loaded"), std::string::npos)
            << initOutput;
        fed.spectrum.fill(0.3f);
        for (float t : {0.0f, 1.5f, 3.0f}) {
            const std::vector<std::string> calls = frame(fed, t);
            EXPECT_EQ(static_cast<int>(objectDraws(calls).size()), expectedDraws);
            // Particles count as drawn when the frame contains a begin with the points primitive.
            EXPECT_EQ(device.count("begin(" + std::to_string(kPoints) + ")") > 0, particlesDrawn);
        }
    };
    Fed<FxKnarkPlatta> knark;
    // With the object missing, only the tunnel and the shells still draw particles. Only the
    // shells draw an object, object2, once per frame.
    check(knark, knark, 0, false);
    Fed<FxJumpingBoxes> boxes;
    check(boxes, boxes, 0, false);
    Fed<FxSyncedTunnel> tunnel;
    check(tunnel, tunnel, 0, true);
    Fed<FxBallFuck> ball;
    check(ball, ball, 0, false);
    Fed<FxShellObjects> shells;
    check(shells, shells, 1, true);  // object2 only
}

// With no object2 given, init reports it once. Each frame then draws the 16 shells and
// numParticles points and writes nothing to stderr.
TEST_F(SyncedScenes, ShellsWithoutObject2SaySoOnceAndDrawTheRest) {
    Fed<FxShellObjects> shells;
    setUp(shells);
    EXPECT_EQ(shells.getObject2(), nullptr);
    EXPECT_NE(initOutput.find("FxShellObjects \"\": no \"object2\" given"), std::string::npos)
        << initOutput;
    for (float t : {0.0f, 0.1f}) {
        EXPECT_EQ(objectDraws(frame(shells, t)).size(), 16u);
        EXPECT_EQ(device.count("vertex3f("), numParticles);
        EXPECT_EQ(frameErrors, "");
    }
    // The other types do not need it and say nothing.
    Fed<FxJumpingBoxes> boxes;
    setUp(boxes);
    EXPECT_EQ(initOutput.find("object2"), std::string::npos) << initOutput;
}

TEST_F(SyncedScenes, ParticleCountsBelowZeroOrHugeAreRefused) {
    // Both a negative count and 2^30 are expected to leave the cloud empty and to name the refused
    // value in the init output.
    for (int count : {-5, 1 << 30}) {
        numParticles = count;
        FxShellObjects shells;
        setUp(shells);
        EXPECT_EQ(shells.getParticles()->getCount(), 0);
        EXPECT_NE(initOutput.find("numParticles " + std::to_string(count)), std::string::npos)
            << initOutput;
    }
}

// --- FxKnarkPlatta -------------------------------------------------------------------------

TEST_F(SyncedScenes, KnarkPlattaDrawsTwoGridsTiltedByBand1) {
    // Each band1 value gets a fresh scene. The tilt is 500 * band1, so 0.1 gives 50 degrees and
    // 0.04 gives 20 degrees.
    for (float band1 : {0.0f, 0.1f, 0.04f}) {
        SCOPED_TRACE(band1);
        Fed<FxKnarkPlatta> grids;
        setUp(grids);
        grids.spectrum[1] = band1;
        grids.spectrum[0] = 0.5f;  // no other band plays a part
        const std::vector<std::string> calls = frame(grids, 0.5f);
        // This scene's camera stands at z = -20 rather than the base's -40.
        EXPECT_EQ(calls[6], "lookAt(-0,-0,-20,0,0,0,0,1,0)");
        const std::vector<ObjectDraw> draws = objectDraws(calls);
        ASSERT_EQ(draws.size(), 200u);
        // The grid is 10 by 10 positions, j and k stepping 2 from 0 to 18, with the two sides
        // drawn back to back. That is why d moves by 2 for each k and the total is 200. For
        // example, j = 4, k = 6 puts side 0 at (14, -4) and side 1 at (-14, -4).
        for (int j = 0, d = 0; j < 20; j += 2) {
            for (int k = 0; k < 20; k += 2, d += 2) {
                for (int side = 0; side < 2; ++side) {
                    const ObjectDraw& draw = draws[d + side];
                    EXPECT_EQ(draw.position[0], side == 0 ? 10 + j : -10 - j);
                    EXPECT_EQ(draw.position[1], k - 10);
                    EXPECT_EQ(draw.position[2], 0);
                    EXPECT_NEAR(draw.orientation[0], 500 * band1, 1e-4);
                    EXPECT_EQ(draw.orientation[1], 0);
                    EXPECT_EQ(draw.orientation[2], 0);
                    for (float s : draw.scaling) EXPECT_FLOAT_EQ(s, 0.222222f);
                }
            }
        }
    }
}

// drawsSince(99) counts the shared generator's numbers used since the seed. No number is drawn
// until 1.2 s have passed; after that, each frame with band1 above zero draws one, a silent frame
// draws none, and 0.06 at 5 s counts as loud. The switch time and camera never change, so this
// scene draws the number without cutting.
TEST_F(SyncedScenes, KnarkPlattaDrawsOneNumberPerLoudFrameAfterTheGapAndNeverMovesTheSwitch) {
    Fed<FxKnarkPlatta> grids;
    setUp(grids);
    sharedRandom().seed(99);
    grids.spectrum[1] = 0.1f;
    struct Step {
        float t;
        float band1;
        long drawsSoFar;
    } const steps[] = {
        {0.5f, 0.1f, 0}, {1.19f, 0.1f, 0},  // not yet past 1.2 s
        {1.3f, 0.1f, 1}, {1.35f, 0.1f, 2},  // every loud frame after that
        {1.4f, 0.0f, 2},                    // a quiet frame draws none
        {5.0f, 0.06f, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        grids.spectrum[1] = s.band1;
        const std::vector<std::string> calls = frame(grids, s.t);
        EXPECT_EQ(drawsSince(99), s.drawsSoFar);
        EXPECT_EQ(grids.getSwitchTime(), 0.0f);
        EXPECT_EQ(grids.getCurrentCamera(), 0);
        EXPECT_EQ(calls[6], "lookAt(-0,-0,-20,0,0,0,0,1,0)");
    }
}

// --- FxJumpingBoxes ------------------------------------------------------------------------

TEST_F(SyncedScenes, JumpingBoxesRestAtPlusMinusOneInSilenceAndJumpWithTheirBand) {
    // Pair i stands at x = 5i - 40, so i = 0 is at -40 and i = 15 at 35. The upper box rests at y
    // = 1 and the lower at -1, unrotated and at their created scale.
    Fed<FxJumpingBoxes> boxes;
    setUp(boxes);
    std::vector<ObjectDraw> draws = objectDraws(frame(boxes, 0.0f));
    ASSERT_EQ(draws.size(), 32u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[2 * i].position[0], 5 * i - 40);
        EXPECT_EQ(draws[2 * i].position[1], 1);
        EXPECT_EQ(draws[2 * i + 1].position[0], 5 * i - 40);
        EXPECT_EQ(draws[2 * i + 1].position[1], -1);
        EXPECT_EQ(draws[2 * i].orientation[0], 0);
        for (float s : draws[2 * i].scaling) EXPECT_EQ(s, 1);  // left as created
    }
    // The expected 48 pushes are written as 16 + 32: one per pair plus one per box. Every push
    // must be matched by a pop.
    EXPECT_EQ(device.count("pushMatrix()"), 16 + 32);
    EXPECT_EQ(device.count("popMatrix()"), 16 + 32);

    // Band 3 kicked at 0 (level 5 * 0.1: velocity 0.96) flies 0.32 s later at height
    // 0.96 * 0.32 - 1.5 * 0.32^2 = 0.1536; a silent band just lands again (-1.5 * 0.32^2).
    boxes.spectrum[3] = 0.1f;
    frame(boxes, 0.0f);
    boxes.spectrum[3] = 0.0f;
    draws = objectDraws(frame(boxes, 0.32f));
    ASSERT_EQ(draws.size(), 32u);
    // Band 3 moves pair 3, at draws 6 and 7. Its upper box rises by 60 times the height, 60 *
    // 0.1536 + 1 = 10.216, and turns 1000 times the height, 153.6 degrees. The lower box mirrors
    // both.
    EXPECT_NEAR(draws[6].position[1], 60 * 0.1536 + 1, 1e-4);
    EXPECT_NEAR(draws[6].orientation[0], 1000 * 0.1536, 1e-3);
    EXPECT_NEAR(draws[7].position[1], -60 * 0.1536 - 1, 1e-4);
    EXPECT_NEAR(draws[7].orientation[0], -1000 * 0.1536, 1e-3);
    // Band 0 was silent throughout: 1 - 60 * 1.5 * 0.1024 = -8.216.
    EXPECT_NEAR(draws[0].position[1], 1 - 60 * 1.5 * 0.32 * 0.32, 1e-4);  // slightly below 1
}

// Band1 stays loud, so a cut may happen on any frame. It happens at 1.3 (more than 1.2 s after 0)
// but not at 2.3 (only 1.0 s after 1.3). It happens again at 2.6 and 3.9, and at 5.2 the camera
// number wraps from 3 back to 0.
TEST_F(SyncedScenes, JumpingBoxesCutToTheNextCameraAtMostOncePer1Point2Seconds) {
    Fed<FxJumpingBoxes> boxes;
    setUp(boxes);
    boxes.spectrum[1] = 0.1f;
    struct Step {
        float t;
        int camera;       // after the frame
        float switchTime;
    } const steps[] = {
        {0.5f, 0, 0}, {1.3f, 1, 1.3f}, {2.3f, 1, 1.3f}, {2.6f, 2, 2.6f}, {3.9f, 3, 3.9f},
        {5.2f, 0, 5.2f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        frame(boxes, s.t);
        EXPECT_EQ(boxes.getCurrentCamera(), s.camera);
        EXPECT_EQ(boxes.getSwitchTime(), s.switchTime);
    }
    // The next frame sees camera 0 from the start of its path: 49 units out along
    // -(0.5, -0.5, 0.5).
    boxes.spectrum[1] = 0;
    const std::vector<std::string> calls = frame(boxes, 5.2f);
    float eye[3], rest[6];
    // Only the eye is checked; the other six numbers are read just so that all nine fields must
    // parse.
    ASSERT_EQ(std::sscanf(calls[6].c_str(), "lookAt(%f,%f,%f,%f,%f,%f,%f,%f,%f)", &eye[0], &eye[1],
                          &eye[2], &rest[0], &rest[1], &rest[2], &rest[3], &rest[4], &rest[5]),
              9);
    // Spreading 49 units evenly over three axes gives 49 / sqrt(3), about 28.29, on each axis.
    const float c = 49 / std::sqrt(3.0f);
    EXPECT_NEAR(eye[0], -c, 1e-3);
    EXPECT_NEAR(eye[1], c, 1e-3);
    EXPECT_NEAR(eye[2], -c, 1e-3);
}

// --- FxSyncedTunnel ------------------------------------------------------------------------

TEST_F(SyncedScenes, TunnelRingCopiesFollowTheFloatSummedAngle) {
    // n = 6 and n = 8 give one copy more than n, because the scene accumulates the ring angle in
    // float steps of 2pi / n rather than counting them. A step of 2pi / 1e-20 leaves a single
    // copy.
    struct Case {
        float n;
        int copies;
    } const cases[] = {{4, 4}, {6, 7}, {8, 9}, {16, 16}, {1e-20f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        n = c.n;
        // Two rings make the draw list all copies of ring 0 followed by all copies of ring 1.
        depth = 2;
        Fed<FxSyncedTunnel> tunnel;
        setUp(tunnel);
        const std::vector<ObjectDraw> draws = objectDraws(frame(tunnel, 0.0f));
        ASSERT_EQ(static_cast<int>(draws.size()), 2 * c.copies);
        EXPECT_EQ(frameErrors, "");
        // Ring 0 at z = length, centre (0.4 radius, 0); ring 1 half way, centre turned 3 pi.
        float k = 0;
        for (int copy = 0; copy < c.copies; ++copy) {
            const ObjectDraw& d = draws[copy];
            EXPECT_NEAR(d.position[0], radius * std::cos(k) + 0.4 * radius, 1e-4);
            EXPECT_NEAR(d.position[1], radius * std::sin(k), 1e-4);
            EXPECT_EQ(d.position[2], length);
            // The recording keeps six digits.
            EXPECT_NEAR(d.orientation[0], 200 * k, 1e-2);
            EXPECT_NEAR(d.orientation[1], 400 * k, 1e-2);
            EXPECT_NEAR(d.orientation[2], -500 * k, 1e-2);
            const ObjectDraw& e = draws[c.copies + copy];
            // cos(3pi) = -1, so ring 1's centre offset is -0.4 radius where ring 0's is +0.4.
            EXPECT_NEAR(e.position[0], radius * std::cos(k) - 0.4 * radius, 1e-4);
            EXPECT_EQ(e.position[2], length / 2);
            EXPECT_NEAR(e.orientation[0], 200 * k + 30, 1e-2);
            // The angle is summed in float, the same way the copy counts came about.
            k = static_cast<float>(k + 2 * kPi / c.n);
        }
    }
}

TEST_F(SyncedScenes, TunnelRingsWrapFourUnitsBehindTheCamera) {
    // A single ring, moving 10 units per second in a 40-unit tunnel, wraps by length - 4 = 36.
    depth = 1;
    length = 40;
    speed = 10;
    Fed<FxSyncedTunnel> tunnel;
    setUp(tunnel);
    // At t = 4.45 ring 0 is at 40 - 44.5 = -4.5: it starts again at -4.5 + 36.
    std::vector<ObjectDraw> draws = objectDraws(frame(tunnel, 4.45f));
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_NEAR(draws[0].position[2], 31.5, 1e-4);
    // Far later it has wrapped many times, computed at once.
    draws = objectDraws(frame(tunnel, 1e5f));
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_GE(draws[0].position[2], -4);
    EXPECT_LT(draws[0].position[2], 32);
}

// wrapRing must give what adding length - 4 while below -4 gives. wrapParticleRing must give what
// subtracting length while above length gives. Exactly -4 stays unchanged, and -100 in 40 needs
// three steps to reach 8.
TEST(TunnelWrapTest, DirectWrapMatchesTheWrittenLoops) {
    struct Case {
        float z, length;
    } const cases[] = {{-4.5f, 40}, {-4, 40}, {-3, 40}, {-100, 40}, {-76, 40}, {-4.0001f, 4.5f},
                       {-1234.5f, 17.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.z << " in " << c.length);
        float loop = c.z;
        while (loop < -4) loop += c.length - 4;
        float direct = c.z;
        ASSERT_TRUE(FxSyncedTunnel::wrapRing(direct, c.length));
        EXPECT_NEAR(direct, loop, 1e-4);
        float ploop = -c.z;
        while (ploop > c.length) ploop -= c.length;
        float pdirect = -c.z;
        ASSERT_TRUE(FxSyncedTunnel::wrapParticleRing(pdirect, c.length));
        EXPECT_NEAR(pdirect, ploop, 1e-4);
    }
    // A length of 4 or less makes the step zero or negative, and an infinite z cannot be brought
    // into range. wrapRing must report these as failures rather than loop.
    float z = -5;
    EXPECT_FALSE(FxSyncedTunnel::wrapRing(z, 4));  // the loop would never end
    EXPECT_FALSE(FxSyncedTunnel::wrapRing(z, 2));
    z = -std::numeric_limits<float>::infinity();
    EXPECT_FALSE(FxSyncedTunnel::wrapRing(z, 40));
    z = 5;
    EXPECT_FALSE(FxSyncedTunnel::wrapParticleRing(z, 0));
    z = -5;
    // A particle length of 0 fails only when there is something above it; -5 is already in range
    // and comes back untouched.
    EXPECT_TRUE(FxSyncedTunnel::wrapParticleRing(z, 0));  // nothing to wrap
    EXPECT_EQ(z, -5);
}

TEST_F(SyncedScenes, TunnelParticleRingsRunAwayAndLeaveTheRemainderAtTheOrigin) {
    // Ten particles with three per ring fill three rings. The tenth stays at the origin but is
    // still sent, so ten vertices are recorded.
    numParticles = 10;
    pDepth = 3;  // 3 per ring; the tenth is never placed
    length = 30;
    pSpeed = 1;
    pRadius = 2;
    Fed<FxSyncedTunnel> tunnel;
    setUp(tunnel);
    frame(tunnel, 0.0f);
    // The pointer is taken once and read again after later frames, so the test relies on the cloud
    // keeping the same position buffer.
    const Vec3* p = tunnel.getParticles()->getPositions();
    for (int j = 0; j < 3; ++j) {
        for (int l = 0; l < 3; ++l) {
            SCOPED_TRACE(::testing::Message() << "ring " << j << " particle " << l);
            const Vec3& q = p[3 * j + l];
            // Particle l of each ring sits at angle 2pi * l / 3 on radius 2. Ring j sits at z =
            // 10j - 6, 10 being the length of 30 shared by three rings.
            EXPECT_NEAR(q.x, 2 * std::cos(2 * kPi * l / 3), 1e-5);
            EXPECT_NEAR(q.y, 2 * std::sin(2 * kPi * l / 3), 1e-5);
            EXPECT_NEAR(q.z, 10 * j - 6, 1e-5);
        }
    }
    EXPECT_EQ(p[9].x, 0);
    EXPECT_EQ(p[9].z, 0);
    EXPECT_EQ(device.count("vertex3f("), 10);
    // 2 s later every ring has moved 4 units away and turned 2 radians.
    frame(tunnel, 2.0f);
    EXPECT_NEAR(p[3].z, 10 + 4 - 6, 1e-5);
    EXPECT_NEAR(p[3].x, 2 * std::cos(2.0), 1e-5);
    // Ring 2 passes the far end at 30 and starts again at 0.
    frame(tunnel, 6.0f);
    // At 6 s ring 2 would be at 20 + 12 = 32, past 30. Taking off 30 leaves 2, and the ring offset
    // gives -4.
    EXPECT_NEAR(p[6].z, 20 + 12 - 30 - 6, 1e-4);
}

// Each case runs three frames. Its message must appear exactly once across them, the valid part
// must keep drawing, and pushes and pops must stay balanced. For example, a bad pDepth still draws
// 4 copies times 2 rings = 8 objects but no points. A non-finite length or speed stops both.
TEST_F(SyncedScenes, TunnelRefusesBrokenCountsWithOneMessageAndKeepsTheRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float n;
        int depth;
        float length;
        float speed;
        int pDepth;
        int objectDraws;     // per frame
        int particlePoints;  // per frame
        const char* message;
    } const cases[] = {
        {"n zero", 0, 2, 40, 0, 3, 0, 12, "\"n\" must be a positive number"},
        {"n negative", -3, 2, 40, 0, 3, 0, 12, "\"n\" must be a positive number"},
        {"n not a number", nan, 2, 40, 0, 3, 0, 12, "\"n\" must be a positive number"},
        {"huge n", 1e9f, 2, 40, 0, 3, 0, 12, "more than 65536 objects"},
        {"huge depth", 8, 1 << 24, 40, 0, 3, 0, 12, "more than 65536 objects"},
        {"pDepth zero", 4, 2, 40, 0, 0, 8, 0, "\"pDepth\" must be at least 1"},
        {"pDepth negative", 4, 2, 40, 0, -2, 8, 0, "\"pDepth\" must be at least 1"},
        {"short tunnel", 4, 2, 4, 10, 3, 0, 12, "\"length\" must be above 4"},
        {"many rings, few particles", 4, 2, 40, 0, 1000000, 8, 12, nullptr},
        {"infinite length", 4, 2, inf, 0, 3, 0, 0, "must be finite numbers"},
        {"infinite speed", 4, 2, 40, -inf, 3, 0, 0, "must be finite numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        n = c.n;
        depth = c.depth;
        length = c.length;
        speed = c.speed;
        pDepth = c.pDepth;
        Fed<FxSyncedTunnel> tunnel;
        setUp(tunnel);
        // Errors from all three frames are joined so the once-only check covers every frame.
        std::string errors;
        for (float t : {1.0f, 2.0f, 3.0f}) {
            const std::vector<std::string> calls = frame(tunnel, t);
            errors += frameErrors;
            EXPECT_EQ(static_cast<int>(objectDraws(calls).size()), c.objectDraws);
            EXPECT_EQ(device.count("vertex3f("), c.particlePoints);
            EXPECT_EQ(device.count("pushMatrix()"), device.count("popMatrix()"));
        }
        if (c.message) {
            const std::size_t at = errors.find(c.message);
            EXPECT_NE(at, std::string::npos) << errors;
            // Searching again from one past the first hit finds any second report.
            EXPECT_EQ(errors.find(c.message, at + 1), std::string::npos) << "said more than once";
        } else {
            EXPECT_EQ(errors, "");
        }
    }
}

// The scene is built directly with only "object" set, not through setUp. Render then reports each
// parameter it looks up without a value and reads it as zero. Depth 0 gives no rings, and pDepth 0
// gives its own message.
TEST_F(SyncedScenes, TunnelParametersTheScriptDidNotSetReadZeroWithTheLookupMessage) {
    FxSyncedTunnel tunnel;
    tunnel.setTextParam("object", object.c_str());
    {
        OutputCapture quiet;
        tunnel.init();
    }
    device.clear();
    OutputCapture capture;
    tunnel.render();
    EXPECT_NE(capture.err().find("Could not find value for parameter depth"), std::string::npos);
    EXPECT_NE(capture.err().find("Could not find value for parameter pRadius"), std::string::npos);
    EXPECT_NE(capture.err().find("\"pDepth\" must be at least 1"), std::string::npos);
    EXPECT_EQ(objectDraws(device.calls).size(), 0u);  // depth 0: no rings
}

// --- FxBallFuck ----------------------------------------------------------------------------

TEST_F(SyncedScenes, BallSwellsOneVertexAndItsTrianglesOnLoudFramesOnly) {
    // The tetrahedron's four vertices let every vertex's scaling be predicted exactly.
    object = path("tetra.lwo");
    Fed<FxBallFuck> ball;
    setUp(ball);
    Mesh* mesh = ball.getObject()->getMesh();
    ASSERT_EQ(mesh->getVertexCount(), 4);
    const std::vector<Vec3> before(mesh->getVertices(), mesh->getVertices() + 4);

    // Silence ((k + 2) s[k] <= 0.25 everywhere): nothing moves, nothing is drawn from the
    // generator.
    sharedRandom().seed(5);
    ball.spectrum[0] = 0.125f;  // 2 * 0.125 = 0.25: not above
    std::vector<std::string> calls = frame(ball, 1.0f);
    EXPECT_EQ(drawsSince(5), 0);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(mesh->getVertices()[v].x, before[v].x);
    EXPECT_TRUE(mesh->isDynamic());
    const std::vector<ObjectDraw> draws = objectDraws(calls);
    ASSERT_EQ(draws.size(), 1u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(draws[0].position[k], 0);
        EXPECT_EQ(draws[0].scaling[k], 10);
    }
    // The camera on its circle about (20, 0, 20) at u = 1, rolling.
    EXPECT_EQ(calls[6], "lookAt(23.3659,0,22.1612,0,0,0,0.540302,0.841471,-0.332917)");

    // Two loud bands on one frame: one swelling, two numbers drawn.
    ball.spectrum[0] = 0.2f;
    ball.spectrum[9] = 0.1f;
    RandomGenerator reference(5);
    const int r1 = reference.next(), r2 = reference.next();
    frame(ball, 1.1f);
    EXPECT_EQ(drawsSince(5), 2);
    const int v = r1 % 4;
    const double e = r2 * 1.6666666666666667e-6 + 0.02;
    // Vertex v sits on three triangles; each other vertex shares two of them with it.
    const double own = (1 + 0.2 * e) * std::pow(1 + 0.5 * e, 3);
    const double neighbour = std::pow(1 + 0.5 * e, 2);
    for (int u = 0; u < 4; ++u) {
        SCOPED_TRACE(u);
        const double f = u == v ? own : neighbour;
        EXPECT_NEAR(mesh->getVertices()[u].x, before[u].x * f, 1e-6);
        EXPECT_NEAR(mesh->getVertices()[u].y, before[u].y * f, 1e-6);
        EXPECT_NEAR(mesh->getVertices()[u].z, before[u].z * f, 1e-6);
    }
}

// A mesh without triangles is dropped at init with a message. Full loudness then draws nothing,
// issues no indexed triangles and takes no numbers from the generator.
TEST_F(SyncedScenes, BallOnAnEmptyMeshDrawsNothingAndDrawsNoNumbers) {
    object = path("empty.lwo");
    Fed<FxBallFuck> ball;
    setUp(ball);
    EXPECT_EQ(ball.getObject(), nullptr);  // a mesh without triangles is not kept
    EXPECT_NE(initOutput.find("has no triangles; it is not drawn"), std::string::npos) << initOutput;
    ball.spectrum.fill(1.0f);
    sharedRandom().seed(5);
    for (float t : {0.0f, 0.5f}) {
        EXPECT_EQ(objectDraws(frame(ball, t)).size(), 0u);
        EXPECT_EQ(device.count("drawIndexedTriangles()"), 0);
    }
    EXPECT_EQ(drawsSince(5), 0);
}

// --- FxShellObjects ------------------------------------------------------------------------

TEST_F(SyncedScenes, ShellsStackFromTenToFortyAndBobInSilence) {
    object2 = path("tetra.lwo");
    numParticles = 50;
    Fed<FxShellObjects> shells;
    setUp(shells);
    sharedRandom().seed(11);
    const float t = 0.3f;
    // The frame at 0 sets the bands' starting state; the frame at 0.3 is the one measured.
    std::vector<std::string> calls = frame(shells, 0.0f);
    calls = frame(shells, t);
    const std::vector<ObjectDraw> draws = objectDraws(calls);
    ASSERT_EQ(draws.size(), 17u);
    // At t = 0.3, swing is (sin 0.6 + 1) * 90, about 140.8 degrees. Shell i turns about y by swing
    // * cos(t * (0.22m + 0.01)), with m = 8 - i.
    const double swing = (std::sin(2 * t) + 1) * 90;
    const double h = -1.5 * t * t;  // a silent band, landing again after one frame
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const int m = 8 - i;
        EXPECT_EQ(draws[i].position[0], 0);
        EXPECT_NEAR(draws[i].position[1], 10 * (0.1 * std::sin(0.2 * i + 4 * t) + 2 * h), 1e-4);
        EXPECT_NEAR(draws[i].orientation[1], swing * std::cos(t * (0.22 * m + 0.01)), 1e-3);
        EXPECT_EQ(draws[i].orientation[0], 0);
        // Shell scale grows by 2 per step from 10: shell 0 is 10 and shell 15 is 40.
        for (float s : draws[i].scaling) EXPECT_NEAR(s, 10 * (1 + 0.2 * i), 1e-5);
    }
    EXPECT_FLOAT_EQ(draws[15].scaling[0], 40);
    for (float s : draws[16].scaling) EXPECT_EQ(s, 50);  // object2 around them
    for (float p : draws[16].position) EXPECT_EQ(p, 0);

    // A thin column: six numbers per particle per frame.
    EXPECT_EQ(drawsSince(11), 2 * 6 * numParticles);
    const Vec3* p = shells.getParticles()->getPositions();
    float width = 0, height = 0;
    for (int j = 0; j < numParticles; ++j) {
        width = std::max({width, std::fabs(p[j].x), std::fabs(p[j].z)});
        height = std::max(height, std::fabs(p[j].y));
    }
    // Silence keeps the column narrow: the horizontal spread has its bound from 160000 and the
    // height its bound from 0.0002. Both must also be reached far enough to show the particles
    // actually spread.
    EXPECT_LE(width, 32767 / 160000.0 + 1e-6);
    EXPECT_GT(width, 0.05);
    EXPECT_LE(height, 0.0002 * 32767 + 1e-6);
    EXPECT_GT(height, 1);
}

// A loud band1 past the gap cuts to camera r % 7, using the first number drawn. Each particle then
// takes six more. How far the particles spread across depends on band1: 0.1 keeps them narrow, and
// 8 / 60 spreads them far wider.
TEST_F(SyncedScenes, ShellParticlesSpreadWithBand1AndCutsPickARandomCamera) {
    object2 = path("tetra.lwo");
    numParticles = 400;
    Fed<FxShellObjects> shells;
    setUp(shells);
    struct Case {
        float band1;
        double halfWidth;
    } const cases[] = {
        {0.1f, 32767 / 40000.0},                                   // g = 40000
        {static_cast<float>(8.0 / 60), 32767 / 0.00834 * 1.0001},  // g about -0.00834
    };
    float t = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band1);
        shells.spectrum[1] = c.band1;
        // Reseeding for each case makes the reference generator's first number equal to the one
        // the cut uses.
        sharedRandom().seed(3);
        RandomGenerator reference(3);
        const int r = reference.next();
        frame(shells, t);
        EXPECT_EQ(shells.getCurrentCamera(), r % 7);
        EXPECT_EQ(shells.getSwitchTime(), t);
        EXPECT_EQ(drawsSince(3), 1 + 6 * numParticles);
        const Vec3* p = shells.getParticles()->getPositions();
        double width = 0;
        for (int j = 0; j < numParticles; ++j) width = std::max(width, std::fabs(double(p[j].x)));
        EXPECT_LE(width, c.halfWidth);
        EXPECT_GT(width, c.halfWidth / 2);
        // Stepping 1.3 s keeps each frame past the 1.2 s gap, so each case gets its own cut.
        t += 1.3f;
    }
}

}  // namespace
