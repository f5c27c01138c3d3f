/*
 * Checks camera paths against positions and up vectors worked out by hand from the values each
 * path is built with. kCases pairs a path and a time with the expected eye and up, and one test
 * walks every case. Two further tests follow the offset dolly as it crosses the origin and the
 * ball swing around its circle.
 */
#include "effects/CameraPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/DollyCamera.h"
#include "effects/OffsetDollyCamera.h"
#include "effects/OrbitCamera.h"
#include "effects/SwingCamera.h"

namespace {

// Quarter-turn times such as kPi / 4 and kPi / 2 are built from this.
const float kPi = static_cast<float>(M_PI);
const float kR3 = 1.0f / std::sqrt(3.0f);    // a component of (1, 1, 1) normalised
const float kR149 = 1.0f / std::sqrt(149.0f);  // of (0, -7, 10) normalised

// The paths the synced scenes use, by the values they are built with.
const DollyCamera kFixed(40, Vec3(0, 0, 0), Vec3(0, 0, 1));           // the base scene's
// Its expected eye at ln(1 + t) = 1 is 10 units behind along the normalised direction: -10 * (0,
// -7, 10) / sqrt(149) gives (0, 70 * kR149, -100 * kR149).
const DollyCamera kLogDolly(0, Vec3(3, 0, 7), Vec3(0, -7, 10));       // shells, camera 1
// The direction (0.5, -0.5, 0.5) normalises to (1, -1, 1) * kR3, so every expected eye of this
// path is a multiple of (kR3, -kR3, kR3).
const OffsetDollyCamera kBoxDolly(0, Vec3(1, 9, 12), Vec3(0.5f, -0.5f, 0.5f), 50);
const OrbitCamera kOrbit(30, 15, 2);
const SwingCamera kSwing0(3, 3, 1.5f, 0);
const SwingCamera kTunnelSwing(-0.1f, 1, 1, 1);
const SwingCamera kBallSwing(20, 1, 1.2f, 2);
// Mode 3 is outside the modes the cases above use, and its case expects the origin.
const SwingCamera kNoMode(5, 1, 1, 3);

// One expected sample: the path, the time it is asked at, and the eye and up it must return.
struct PathCase {
    const char* what;
    const CameraPath* path;
    float t;
    Vec3 position;
    Vec3 up;
};

// The offset dolly's two cases give the distance along its line as 1 + 9u + 12 ln(1 + u) - 50: -49
// at u 0, and 10 + 12 ln 2 - 50 at u 1.
const PathCase kCases[] = {
    {"fixed dolly stays 40 back", &kFixed, 0, {0, 0, -40}, {0, 1, 0}},
    {"fixed dolly at t 7", &kFixed, 7, {0, 0, -40}, {0, 1, 0}},
    {"log dolly at ln(1 + t) = 1", &kLogDolly, std::exp(1.0f) - 1, {0, 70 * kR149, -100 * kR149},
     {0, 1, 0}},
    {"offset dolly 49 out at u 0", &kBoxDolly, 0, {-49 * kR3, 49 * kR3, -49 * kR3}, {0, 1, 0}},
    {"offset dolly at u 1", &kBoxDolly, 1,
     {(10 + 12 * std::log(2.0f) - 50) * kR3, -(10 + 12 * std::log(2.0f) - 50) * kR3,
      (10 + 12 * std::log(2.0f) - 50) * kR3},
     {0, 1, 0}},
    {"orbit at 0", &kOrbit, 0, {30, 15, 0}, {0, 1, 0}},
    {"orbit a quarter round", &kOrbit, kPi / 4, {0, 15, 30}, {0, 1, 0}},
    {"swing mode 0 at rest", &kSwing0, 0, {0, 0, 3}, {0, 1, 0}},
    {"swing mode 0 at full swing", &kSwing0, kPi / 6, {0, 3 * std::sin(1.5f), 3 * std::cos(1.5f)},
     {0, 1, 0}},
    {"tunnel swing", &kTunnelSwing, kPi / 2, {-0.1f * std::sin(1.0f), 0, -0.1f * std::cos(1.0f)},
     {0, 1, 0}},
    {"ball circle at 0", &kBallSwing, 0, {20, 0, 24}, {1, 0, 0.8f}},
    {"ball circle a quarter on", &kBallSwing, kPi / 2, {24, 0, 20}, {0, 1, -0.8f}},
    {"ball circle half way", &kBallSwing, kPi, {20, 0, 16}, {-1, 0, 0.8f}},
    {"unknown swing mode sits at the origin", &kNoMode, 2, {0, 0, 0}, {0, 1, 0}},
};

TEST(CameraPathTest, PositionsAndUpVectors) {
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const Vec3 p = c.path->position(c.t);
        const Vec3 u = c.path->up(c.t);
        for (int k = 0; k < 3; ++k) {
            // The position tolerance grows with the size of the value: 2e-5 near 0, about 8.2e-4
            // for the 40 of the fixed dolly.
            EXPECT_NEAR(p[k], c.position[k], 2e-5f * (1 + std::fabs(c.position[k])));
            EXPECT_NEAR(u[k], c.up[k], 1e-6f);
        }
    }
}

// Using the distance from the cases, at u 3.45 it is 1 + 31.05 + 12 * 1.493 - 50, about -0.03, so
// the sign flips between 3.4 and 3.5.
TEST(CameraPathTest, BoxDollyCrossesTheOriginAfterAbout345Seconds) {
    const Vec3 before = kBoxDolly.position(3.4f);
    const Vec3 after = kBoxDolly.position(3.5f);
    EXPECT_LT(before.x, 0);
    EXPECT_GT(after.x, 0);
    // The eye stays on its line through the origin.
    EXPECT_FLOAT_EQ(after.x, -after.y);
    EXPECT_FLOAT_EQ(after.x, after.z);
}

// The three ball cases sit at (20, 24), (24, 20) and (20, 16) in x and z: a circle of radius 4
// about (20, 20), checked here at 19 times from 0 to 6.66 in steps of 0.37.
TEST(CameraPathTest, BallCircleHasRadiusFourAboutItsCentre) {
    for (float t = 0; t < 7; t += 0.37f) {
        const Vec3 p = kBallSwing.position(t);
        EXPECT_NEAR(std::hypot(p.x - 20.0f, p.z - 20.0f), 4.0f, 1e-5f);
        EXPECT_EQ(p.y, 0.0f);
    }
}

}  // namespace
