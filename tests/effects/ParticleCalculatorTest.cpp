#include "effects/BlixtCalc.h"
#include "effects/BlixtCalc2.h"
#include "effects/ShitCalc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kPi = M_PI;

struct PositionCase {
    const ParticleCalculator* calc;
    float index, count, t;
    float x, y, z;
    float tolerance;
};

const BlixtCalc kBlixt;
const BlixtCalc2 kBlixt2;
const ShitCalc kShit;

// Positions worked out by hand from the formulas at points where most terms vanish.
const PositionCase kPositions[] = {
    // BlixtCalc, 8 particles at t = 0: the wave term is 0, so particle i sits on layer i
    // (heights -0.4 .. 0.3); the radius F is 0.5 (sin(i pi / 2) + 1).
    {&kBlixt, 0, 8, 0, 0.5f, -0.4f, -2, 1e-6f},
    {&kBlixt, 1, 8, 0, 1.0f, -0.3f, -2, 1e-6f},
    {&kBlixt, 2, 8, 0, 0.5f, -0.2f, -2, 1e-6f},
    {&kBlixt, 3, 8, 0, 0.0f, -0.1f, -2, 1e-6f},
    {&kBlixt, 4, 8, 0, 0.5f, 0.0f, -2, 1e-6f},
    {&kBlixt, 5, 8, 0, 1.0f, 0.1f, -2, 1e-6f},
    {&kBlixt, 6, 8, 0, 0.5f, 0.2f, -2, 1e-6f},
    {&kBlixt, 7, 8, 0, 0.0f, 0.3f, -2, 1e-6f},
    // t = pi/4: (X, Y) = (-0.43, -0.3) turned a quarter about Z.
    {&kBlixt, 1, 8, static_cast<float>(kPi / 4), 0.3f, -0.43f, -2, 1e-6f},
    // BlixtCalc2, first particle at t = 0: g = 1.2 + 4 + 1.
    {&kBlixt2, 0, 100, 0, 46.2f, -30, 25.6f, 1e-5f},
    // ShitCalc, first particle at t = 0: H = 0, W = 18 * 1.3.
    {&kShit, 0, 4, 0, 23.4f, 0, 0, 1e-5f},
    // A quarter round: Q = 16 pi kept as a float leaves sin Q at 1.4e-6, so H is 4.476e-5
    // rather than 0.
    {&kShit, 1, 4, 0, 0, 18.2f, 4.476e-5f, 2e-6f},
};

TEST(ParticleCalculatorTest, PositionsAtWorkedPoints) {
    for (const PositionCase& c : kPositions) {
        SCOPED_TRACE(::testing::Message() << c.calc->typeName() << " particle " << c.index
                                          << " of " << c.count << " at t " << c.t);
        const Vec3 p = c.calc->particlePosition(c.index, c.count, c.t);
        EXPECT_NEAR(p.x, c.x, c.tolerance);
        EXPECT_NEAR(p.y, c.y, c.tolerance);
        EXPECT_NEAR(p.z, c.z, c.tolerance);
    }
}

TEST(ParticleCalculatorTest, BlixtCalc2RingCentreAtTenSeconds) {
    // The cosine terms cancel over evenly spread particles: the mean is the ring's centre.
    const int n = 1000;
    double sx = 0, sy = 0, sz = 0;
    for (int i = 0; i < n; ++i) {
        const Vec3 p = kBlixt2.particlePosition(static_cast<float>(i), n, 10.0f);
        sx += p.x;
        sy += p.y;
        sz += p.z;
    }
    EXPECT_NEAR(sx / n, 0.0, 1e-4);
    EXPECT_NEAR(sy / n, 4.0, 1e-4);
    EXPECT_NEAR(sz / n, -4.0, 1e-4);
}

struct CloudCase {
    const ParticleCalculator* calc;
    const char* name;
    float t;
    float size;
    Vec3 position;
    Vec3 orientation;
};

const CloudCase kClouds[] = {
    {&kBlixt, "BlixtCalc", 3, 0.08f, {0, 0, 0}, {0, 0, 0}},
    {&kBlixt2, "BlixtCalc2", 3, 400, {-3, 3, 0}, {0, 0, 0}},
    {&kShit, "ShitCalc", 0, 800, {0, 0, 0}, {0, 0, 0}},
    {&kShit, "ShitCalc", static_cast<float>(kPi / 2), 1400,
     {0, 0, 0}, {20 * static_cast<float>(kPi), 40 * static_cast<float>(kPi),
                 60 * static_cast<float>(kPi)}},
    {&kShit, "ShitCalc", 1, 600 * std::sin(1.0f) + 800, {0, 0, 0}, {40, 80, 120}},
};

TEST(ParticleCalculatorTest, CloudValues) {
    for (const CloudCase& c : kClouds) {
        SCOPED_TRACE(::testing::Message() << c.name << " at t " << c.t);
        EXPECT_EQ(c.calc->typeName(), c.name);
        EXPECT_EQ(c.calc->weight(c.t), 1.0f);
        EXPECT_NEAR(c.calc->pointSize(c.t), c.size, 1e-3);
        const Vec3 p = c.calc->cloudPosition(c.t);
        const Vec3 o = c.calc->cloudOrientation(c.t);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(p[k], c.position[k]);
            EXPECT_NEAR(o[k], c.orientation[k], 1e-4);
        }
    }
}

}  // namespace
