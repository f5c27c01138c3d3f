/*
 * Tests FxAsmParticles against a RecordingDevice that logs each device call as text. The fixture
 * writes a one-pixel TGA to a temporary file and makes the recorder the current device. make sets
 * numParticles, calc and textureFilename, then runs init while capturing what init writes to
 * standard error. frame clears the log, sets the time, renders and returns the calls. The tests
 * cover choosing the calculator by its exact name, the view set-up that opens every frame,
 * particle and cloud placement compared with ShitCalc, and fallbacks for bad counts and a missing
 * texture.
 */
#include "effects/FxAsmParticles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

#include "effects/BlixtCalc.h"
#include "effects/ShitCalc.h"
#include "framework/Output.h"
#include "support/OutputCapture.h"
#include "render/Material.h"
#include "scene/ParticleCloud.h"
#include "support/RecordingDevice.h"

namespace {

class AsmParticles : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/vantarasmXXXXXX.tga";
        // The suffix length 4 keeps ".tga" at the end while the six X's are replaced.
        const int fd = mkstemps(name, 4);
        ASSERT_GE(fd, 0);
        const unsigned char tga[22] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0,
                                       200, 200, 200, 255};
        ASSERT_EQ(write(fd, tga, sizeof tga), static_cast<long>(sizeof tga));
        close(fd);
        texture = name;
        // Set before make runs init or any frame renders, since both draw through the current
        // device.
        setCurrentDevice(&device);
    }
    void TearDown() override {
        setCurrentDevice(nullptr);
        std::remove(texture.c_str());
    }
    // The values live in fixture members rather than locals, so the pointer and c_str handed to
    // the effect stay valid after make returns.
    void make(FxAsmParticles& effect, const char* calcName, int count) {
        calc = calcName;
        numParticles = count;
        effect.setIntParam("numParticles", &numParticles);
        effect.setTextParam("calc", calc.c_str());
        effect.setTextParam("textureFilename", texture.c_str());
        OutputCapture capture;
        effect.init();
        errors = capture.err();
    }
    // The log is cleared first, so the returned calls come from this one render only.
    std::vector<std::string> frame(FxAsmParticles& effect, float t) {
        device.clear();
        effect.localTime = t;
        effect.render();
        return device.calls;
    }
    // texture_ holds the real temporary path while a test points texture elsewhere.
    std::string texture, texture_, calc, errors;
    int numParticles = 0;
    RecordingDevice device;
};

// Only exact names are picked: a different case, a trailing space or an empty string selects no
// calculator.
TEST_F(AsmParticles, CalcPicksTheCalculatorByItsExactName) {
    struct Case {
        const char* calc;
        const char* picked;  // null: none
    } const cases[] = {{"BlixtCalc", "BlixtCalc"}, {"BlixtCalc2", "BlixtCalc2"}, {"ShitCalc", "ShitCalc"},
                       {"blixtcalc", nullptr},     {"BlixtCalc ", nullptr},      {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calc);
        FxAsmParticles effect;
        make(effect, c.calc, 5);
        if (c.picked) {
            ASSERT_NE(effect.getCalculator(), nullptr);
            EXPECT_EQ(effect.getCalculator()->typeName(), c.picked);
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_EQ(effect.getCalculator(), nullptr);
            // The quotes after FxAsmParticles are empty because no instance name is ever set on
            // the effect.
            EXPECT_EQ(errors, "FxAsmParticles \"\": calc \"" + std::string(c.calc) +
                                  "\" is none of BlixtCalc, BlixtCalc2, ShitCalc; no particles are "
                                  "drawn\n");
            // The view is still set up; no particle is drawn.
            const std::vector<std::string> expected = {
                "setPerspective(90,1.33333,1,2000)", "setMatrixMode(0)", "loadIdentity()",
                "clearDepthBuffer()", "lookAt(0,0,-30,0,0,0,0,1,0)"};
            // Without a calculator the frame still issues the five view calls and nothing after
            // them.
            EXPECT_EQ(frame(effect, 1), expected);
        }
    }
}

TEST_F(AsmParticles, EveryFramePlacesEachParticleAndTheCloudByTheCalculator) {
    FxAsmParticles effect;
    make(effect, "ShitCalc", 8);
    const Material* material = effect.getCloud()->getMaterial();
    ASSERT_EQ(material->getLayerCount(), 1);
    EXPECT_EQ(material->getLayer(0)->blend, kLayerModulating);
    EXPECT_EQ(material->flags, kMaterialTransparent);

    // At t = π/2 the orientation values checked below become multiples of π.
    const float t = static_cast<float>(M_PI / 2);
    const std::vector<std::string> calls = frame(effect, t);
    const std::vector<std::string> head(calls.begin(), calls.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{"setPerspective(90,1.33333,1,2000)", "setMatrixMode(0)",
                                              "loadIdentity()", "clearDepthBuffer()",
                                              "lookAt(0,0,-30,0,0,0,0,1,0)"}));
    EXPECT_EQ(device.count("pointSize(2800)"), 1);  // 1400, drawn at twice the size
    const ShitCalc shit;
    const ParticleCloud* cloud = effect.getCloud();
    for (int i = 0; i < 8; ++i) {
        const Vec3 expected = shit.particlePosition(static_cast<float>(i), 8, t);
        // x and z are compared exactly against the calculator's own result; y is not checked.
        EXPECT_EQ(cloud->getPositions()[i].x, expected.x);
        EXPECT_EQ(cloud->getPositions()[i].z, expected.z);
    }
    // 20π and 60π are 40 and 120 times this t.
    EXPECT_NEAR(cloud->orientation.x, 20 * M_PI, 1e-4);
    EXPECT_NEAR(cloud->orientation.z, 60 * M_PI, 1e-4);
    // One vertex per particle, 8 in all.
    EXPECT_EQ(device.count("vertex3f("), 8);
}

TEST_F(AsmParticles, NoParticlesStillSetsTheViewAndBadCountsAreRefused) {
    // Zero and -3 both leave an empty cloud; only the negative count is reported as an error.
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        FxAsmParticles effect;
        make(effect, "BlixtCalc", count);
        EXPECT_EQ(effect.getCloud()->getCount(), 0);
        if (count < 0) {
            EXPECT_NE(errors.find("numParticles -3 is negative"), std::string::npos);
        }
        frame(effect, 2);
        // The view calls keep their places at indices 3 and 4, and begin(kPoints) is still issued
        // once with no vertices after it.
        EXPECT_EQ(device.find("clearDepthBuffer()"), 3);
        EXPECT_EQ(device.find("lookAt(0,0,-30,0,0,0,0,1,0)"), 4);
        EXPECT_EQ(device.count("begin(" + std::to_string(kPoints) + ")"), 1);
        EXPECT_EQ(device.count("vertex3f("), 0);
    }
}

TEST_F(AsmParticles, AMissingTextureDrawsUntexturedPoints) {
    FxAsmParticles effect;
    texture_ = texture;
    // The path is swapped only for make and restored at once, so TearDown removes the real
    // temporary file.
    texture = "/nonexistent/dot.tga";
    make(effect, "BlixtCalc2", 3);
    texture = texture_;
    EXPECT_NE(errors.find("could not be loaded; the particles draw untextured"), std::string::npos);
    // With no texture layer the render binds no texture, yet it still draws all 3 points.
    EXPECT_EQ(effect.getCloud()->getMaterial()->getLayerCount(), 0);
    frame(effect, 1);
    EXPECT_EQ(device.count("vertex3f("), 3);
    EXPECT_EQ(device.count("bindTexture("), 0);
}

}  // namespace
