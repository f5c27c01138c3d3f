// The direct GL calls that mesh, particle and camera drawing make through the GL device:
// each leaves the GL state its GL call would, and none touches the capability record.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <vector>

#include "render/GLRenderDevice.h"
#include "render/GlExtensions.h"
#include "tests/support/HeadlessGL.h"

namespace {

// When the headless context is not available, the fixture stops straight after the base SetUp.
// Otherwise it loads the GL extensions before it builds the device, and the test fails if loading
// fails.
class GLDirectCallsTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(loadGlExtensions());
        device = std::make_unique<GLRenderDevice>();
    }
    std::unique_ptr<GLRenderDevice> device;
};

// -1 stays in place when glGetIntegerv writes nothing, so a query that fails is easy to tell apart
// from a real value.
GLint getInt(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

TEST_F(GLDirectCallsTest, CapabilitiesSwitchWithoutTheRecord) {
    // Each device capability code is paired with the GL capability that enableCap and disableCap
    // must switch.
    const struct { int code; GLenum cap; } caps[] = {{kCapColorMaterial, GL_COLOR_MATERIAL},
                                                     {kCapBlend, GL_BLEND},
                                                     {kCapLight0, GL_LIGHT0},
                                                     {kCapPointSprite, GL_POINT_SPRITE_ARB}};
    device->enableBlending();  // the record now says blending is on
    // The record is copied after enableBlending. The loop then switches GL_BLEND off, yet the
    // record must still equal this copy and still say blending is on, because the direct calls
    // never write it.
    const auto record = device->capabilities();
    for (const auto& c : caps) {
        device->enableCap(c.code);
        EXPECT_TRUE(glIsEnabled(c.cap)) << c.code;
        device->disableCap(c.code);
        EXPECT_FALSE(glIsEnabled(c.cap)) << c.code;
    }
    EXPECT_EQ(device->capabilities(), record);
    EXPECT_TRUE(device->capabilities().at(kKeyBlending));
    // Codes outside the table do nothing.
    device->enableCap(4);
    device->enableCap(-1);
    // Neither out-of-table code reached GL as an invalid enum, or glGetError would report it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLDirectCallsTest, MaterialColourTextureEnvironmentAndPoints) {
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 1};
    // The front ambient, back ambient and back shininess are each read back on their own, which
    // shows that both faces are set.
    device->materialfv(kMatAmbient, ambient);
    device->materialf(kMatShininess, 64);
    float value[4] = {};
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, value);
    EXPECT_FLOAT_EQ(value[1], 0.2f);
    glGetMaterialfv(GL_BACK, GL_AMBIENT, value);
    EXPECT_FLOAT_EQ(value[2], 0.3f);
    glGetMaterialfv(GL_BACK, GL_SHININESS, value);
    EXPECT_FLOAT_EQ(value[0], 64);

    const float rgb[3] = {1, 0.5f, 0.25f};
    device->color3fv(rgb);
    glGetFloatv(GL_CURRENT_COLOR, value);
    EXPECT_FLOAT_EQ(value[1], 0.5f);
    device->color3f(100, 100, 100);
    glGetFloatv(GL_CURRENT_COLOR, value);
    EXPECT_FLOAT_EQ(value[0], 100);  // the current colour keeps unclamped values

    device->setTextureEnvMode(kEnvAdd);
    // The direct texEnvi call wins in GL over the earlier setTextureEnvMode, so GL ends at
    // GL_MODULATE.
    device->texEnvi(kTexEnvTarget, kTexEnvModeParam, kEnvModulate);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    EXPECT_EQ(device->textureEnvMode(), kEnvAdd) << "the device's own record is left alone";
    // The point-sprite target with the coordinate-replace parameter: the value 1 reads back as
    // GL_TRUE.
    device->texEnvi(kPointSpriteTarget, kCoordReplaceParam, 1);
    glGetTexEnviv(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, &mode);
    EXPECT_EQ(mode, GL_TRUE);

    device->depthMask(false);
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_FALSE);
    device->depthMask(true);
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_TRUE);

    device->pointSize(7);
    glGetFloatv(GL_POINT_SIZE, value);
    EXPECT_FLOAT_EQ(value[0], 7);
    const float attenuation[3] = {1, 2, 3};
    // All three attenuation coefficients are passed; the test checks the last one, 3.
    device->pointParameterfv(kPointDistanceAttenuation, attenuation);
    glGetFloatv(GL_POINT_DISTANCE_ATTENUATION_ARB, value);
    EXPECT_FLOAT_EQ(value[2], 3);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLDirectCallsTest, LookAtMultipliesTheCurrentMatrix) {
    device->setMatrixMode(kModelView);
    device->loadIdentity();
    device->lookAt(0, 0, -10, 0, 0, 0, 0, 1, 0);  // looking along +Z: x flips, z moves by 10
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The matrix is column-major. The first column (-1,0,0,0) is the flipped x axis and the third
    // (0,0,-1,0) is the flipped z axis. The -10 in the last column is minus the dot product of
    // (0,0,-1) with the eye at (0,0,-10).
    const float expected[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -10, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6) << i;
}
