/*
 * These tests check that LayerMotion turns five expression texts, a position pair, a size pair and
 * an angle, into values at time t. A pair's own texts are used only when both of its texts are
 * given; otherwise it keeps its default of (0, 0) for position or (1, 0.75) for size, and the
 * angle defaults to 0. Faulty text is reported once on stderr when the motion is built, naming the
 * definition and parameter, and then evaluates as 0.
 */
#include "effects/LayerMotion.h"

#include <gtest/gtest.h>

#include "framework/Output.h"
#include "support/OutputCapture.h"

namespace {

struct MotionCase {
    const char* what;
    const char* motionx;
    const char* motiony;
    const char* sizex;
    const char* sizey;
    const char* angle;
    float t;
    LayerPair position;
    LayerPair size;
    float angleDegrees;
};

// In the full case at t = 0.5, the position is (1, 0.5), the size is (1, 1) and the angle is 45.
// In the last case, t = pi/2 makes sin(t) * 180 = 180.
const MotionCase kMotionCases[] = {
    {"nothing given: the defaults", "", "", "", "", "", 3.0f, {0, 0}, {1.0f, 0.75f}, 0},
    {"only motionx: stays centred", "0.5", "", "", "", "", 0.0f, {0, 0}, {1.0f, 0.75f}, 0},
    {"only motiony: stays centred", "", "t", "", "", "", 2.0f, {0, 0}, {1.0f, 0.75f}, 0},
    {"only sizey: default size", "", "", "", "3", "", 0.0f, {0, 0}, {1.0f, 0.75f}, 0},
    {"both pairs and the angle, of t", "t*2", "1-t", "0.5+t", "2*t", "90*t", 0.5f,
     {1.0f, 0.5f}, {1.0f, 1.0f}, 45.0f},
    {"angle in degrees, t in radians for functions", "", "", "", "", "sin(t)*180", 1.5707964f,
     {0, 0}, {1.0f, 0.75f}, 180.0f},
};

TEST(LayerMotionTest, EvaluatesGivenPairsAndFallsBackToDefaults) {
    for (const MotionCase& c : kMotionCases) {
        SCOPED_TRACE(c.what);
        OutputCapture capture;
        LayerMotion motion(c.motionx, c.motiony, c.sizex, c.sizey, c.angle, "layer");
        const LayerPair p = motion.position(c.t);
        const LayerPair s = motion.size(c.t);
        EXPECT_FLOAT_EQ(p.x, c.position.x);
        EXPECT_FLOAT_EQ(p.y, c.position.y);
        EXPECT_FLOAT_EQ(s.x, c.size.x);
        EXPECT_FLOAT_EQ(s.y, c.size.y);
        EXPECT_NEAR(motion.angle(c.t), c.angleDegrees, 1e-3f);
        // Valid and empty texts are compiled without a word on either stream.
        EXPECT_EQ(capture.out(), "");
        EXPECT_EQ(capture.err(), "");
    }
}

TEST(LayerMotionTest, FaultyTextIsReportedOnceAndCountsAsZero) {
    OutputCapture capture;
    LayerMotion motion("sin(", "2", "", "", "t*", "flyer");
    // Both texts of the position are given, so the faulty one is used, as 0.
    const LayerPair p = motion.position(1.0f);
    // The x text "sin(" is used because motiony is also given, and it reads 0.
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(motion.angle(1.0f), 0.0f);
    // Evaluating again must not add any reports.
    motion.position(2.0f);
    motion.angle(2.0f);

    const std::string& err = capture.err();
    EXPECT_EQ(capture.out(), "");
    // One report per faulty text, at construction only, naming the definition and parameter.
    EXPECT_NE(err.find("flyer"), std::string::npos);
    EXPECT_NE(err.find("motionx"), std::string::npos);
    EXPECT_NE(err.find("angle"), std::string::npos);
    EXPECT_EQ(err.find("motiony"), std::string::npos);
    EXPECT_EQ(err.find("sizex"), std::string::npos);
    int reports = 0;
    for (std::size_t at = err.find("flyer"); at != std::string::npos; at = err.find("flyer", at + 1)) {
        ++reports;
    }
    // Exactly two reports are expected, one for motionx and one for angle.
    EXPECT_EQ(reports, 2);
}

}  // namespace
