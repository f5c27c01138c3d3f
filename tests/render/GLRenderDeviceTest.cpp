// The OpenGL device on a real headless context: construction with and without a context,
// the GL state each operation leaves behind (read back with glGet), the translation tables,
// texture creation, and drawing through the vertex and index arrays.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "render/GlExtensions.h"
#include "tests/support/HeadlessGL.h"
#include "support/OutputCapture.h"

namespace {

// This is the record a newly built device holds: every switch off except smooth shading, seven
// keys in all. The switch test checks the same count after its operations.
const std::map<std::uint32_t, bool> kConstructedRecord = {
    {kKeyLighting, false}, {kKeyTexGen, false},       {kKeyCulling, false}, {kKeyDepthTest, false},
    {kKeySmoothShading, true}, {kKeyNormalize, false}, {kKeyBlending, false},
};

// -12345 survives when glGetIntegerv writes nothing, for example when no context is current.
GLint getInt(GLenum name) {
    GLint value = -12345;
    glGetIntegerv(name, &value);
    return value;
}

// The matrix is pre-filled with -99, so a query that writes nothing fails on every element.
std::vector<float> getMatrix(GLenum name) {
    std::vector<float> m(16, -99.0f);
    glGetFloatv(name, m.data());
    return m;
}

// The ASSERT on the size returns from this helper only, and the caller goes on. Elements are
// compared column-major with a tolerance of 1e-5.
void expectMatrixNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "element " << i;
}

const std::vector<float> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

// Runs first in the program, before any context has been made: the device must be buildable
// before the window exists.
TEST(GLRenderDeviceNoContext, ConstructsWithoutContextAndWritesTheRecord) {
    // glGetString returns null while no context is current. That is how the test makes sure no
    // headless context has been made yet.
    ASSERT_EQ(glGetString(GL_VERSION), nullptr) << "a context is current; test needs none";
    GLRenderDevice device;
    EXPECT_EQ(device.capabilities(), kConstructedRecord);
    // -1 means no texture environment mode has been stored yet.
    EXPECT_EQ(device.textureEnvMode(), -1);
    // The extension entry points are still null because they are only loaded once a context
    // exists.
    EXPECT_EQ(glext::glMultiTexCoord1dARB, nullptr);
    EXPECT_EQ(glext::glActiveTextureARB, nullptr);
    // Without entry points unit selection is a harmless no-op.
    device.setActiveTextureUnit(1);
    EXPECT_EQ(device.reservedSetup(1, 2, 3), 0);
}

class GLRenderDeviceTest : public HeadlessGLTest {};

TEST_F(GLRenderDeviceTest, ConstructionTurnsCapabilitiesOffButLeavesShadeModel) {
    // Dirty every switch construction touches; smooth shading is only recorded, so a flat
    // shade model must survive.
    for (GLenum cap : {GL_LIGHTING, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_CULL_FACE,
                       GL_DEPTH_TEST, GL_NORMALIZE, GL_BLEND})
        glEnable(cap);
    glShadeModel(GL_FLAT);

    // With a context current, construction also switches every dirtied capability off in GL, not
    // just in its record.
    GLRenderDevice device;

    EXPECT_EQ(device.capabilities(), kConstructedRecord);
    for (GLenum cap : {GL_LIGHTING, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_CULL_FACE,
                       GL_DEPTH_TEST, GL_NORMALIZE, GL_BLEND})
        EXPECT_FALSE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
    EXPECT_EQ(getInt(GL_SHADE_MODEL), GL_FLAT);
    // The same construction that had null entry points without a context now has them loaded.
    EXPECT_NE(glext::glActiveTextureARB, nullptr) << "entry points load with a context";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Each switch operation: the GL capabilities it drives and the record key it writes. The
// record never filters: the call is re-issued even when GL was changed behind its back.
TEST_F(GLRenderDeviceTest, SwitchOperationsSetGlStateAndRecord) {
    // One row of the table: the operation, the record key it must write, the GL capabilities it
    // drives, and whether it turns them on.
    struct Case {
        const char* name;
        std::function<void(GLRenderDevice&)> op;
        std::uint32_t key;
        std::vector<GLenum> caps;  // empty: read the shade model instead
        bool on;
    };
    const Case cases[] = {
        {"enableLighting", [](GLRenderDevice& d) { d.enableLighting(); }, kKeyLighting, {GL_LIGHTING}, true},
        {"disableLighting", [](GLRenderDevice& d) { d.disableLighting(); }, kKeyLighting, {GL_LIGHTING}, false},
        {"enableTexGen", [](GLRenderDevice& d) { d.enableTexGen(kSphereMap); }, kKeyTexGen, {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T}, true},
        {"disableTexGen", [](GLRenderDevice& d) { d.disableTexGen(); }, kKeyTexGen, {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T}, false},
        {"enableCulling", [](GLRenderDevice& d) { d.enableCulling(); }, kKeyCulling, {GL_CULL_FACE}, true},
        {"disableCulling", [](GLRenderDevice& d) { d.disableCulling(); }, kKeyCulling, {GL_CULL_FACE}, false},
        {"enableDepthTest", [](GLRenderDevice& d) { d.enableDepthTest(); }, kKeyDepthTest, {GL_DEPTH_TEST}, true},
        {"disableDepthTest", [](GLRenderDevice& d) { d.disableDepthTest(); }, kKeyDepthTest, {GL_DEPTH_TEST}, false},
        {"enableNormalize", [](GLRenderDevice& d) { d.enableNormalize(); }, kKeyNormalize, {GL_NORMALIZE}, true},
        {"disableNormalize", [](GLRenderDevice& d) { d.disableNormalize(); }, kKeyNormalize, {GL_NORMALIZE}, false},
        {"enableBlending", [](GLRenderDevice& d) { d.enableBlending(); }, kKeyBlending, {GL_BLEND}, true},
        {"disableBlending", [](GLRenderDevice& d) { d.disableBlending(); }, kKeyBlending, {GL_BLEND}, false},
        {"setFlatShading", [](GLRenderDevice& d) { d.setFlatShading(); }, kKeySmoothShading, {}, false},
        {"setSmoothShading", [](GLRenderDevice& d) { d.setSmoothShading(); }, kKeySmoothShading, {}, true},
    };
    GLRenderDevice device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second round runs when the device's record already holds the target value. A device
        // that skipped calls its record says are redundant would leave GL in the wrong state and
        // fail here.
        for (int round = 0; round < 2; ++round) {
            // Put GL in the opposite state without telling the device.
            for (GLenum cap : c.caps) c.on ? glDisable(cap) : glEnable(cap);
            if (c.caps.empty()) glShadeModel(c.on ? GL_FLAT : GL_SMOOTH);

            c.op(device);

            for (GLenum cap : c.caps) EXPECT_EQ(glIsEnabled(cap) == GL_TRUE, c.on) << round;
            if (c.caps.empty()) {
                EXPECT_EQ(getInt(GL_SHADE_MODEL), c.on ? GL_SMOOTH : GL_FLAT);
            }
            EXPECT_EQ(device.capabilities().at(c.key), c.on);
        }
    }
    // The record still has exactly seven keys, so the switch operations add no key beyond those
    // written at construction.
    EXPECT_EQ(device.capabilities().size(), 7u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLRenderDeviceTest, MatrixModeCodesAndInvalidCodesLeaveModeUnchanged) {
    struct Case {
        int code;
        GLint expected;  // the mode after the call, starting from GL_MODELVIEW / GL_PROJECTION
        GLint start;
    };
    // Codes 0 and 1 select model-view and projection. Codes 2, -1 and 100 leave the current mode
    // alone, and code 2 is tried from both starting modes.
    const Case cases[] = {
        {0, GL_MODELVIEW, GL_PROJECTION}, {1, GL_PROJECTION, GL_MODELVIEW},
        {2, GL_PROJECTION, GL_PROJECTION}, {2, GL_MODELVIEW, GL_MODELVIEW},
        {-1, GL_PROJECTION, GL_PROJECTION}, {100, GL_MODELVIEW, GL_MODELVIEW},
    };
    GLRenderDevice device;
    for (const Case& c : cases) {
        // The starting mode is set directly in GL, so an unchanged mode can be told apart from one
        // the device set.
        glMatrixMode(c.start);
        device.setMatrixMode(c.code);
        EXPECT_EQ(getInt(GL_MATRIX_MODE), c.expected) << "code " << c.code;
    }
    // No GL error: invalid codes never reached glMatrixMode as a bad enum.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLRenderDeviceTest, ProjectionSetupsReplaceProjectionAndStaySelected) {
    const float n = 0.6f, f = 2000.0f;
    struct Case {
        const char* name;
        std::function<void(GLRenderDevice&)> op;
        std::vector<float> expected;  // column-major
    };
    // For setOrtho2D(0,640,0,480), x is scaled by 2/640 and y by 2/480, and both are translated by
    // -(r+l)/(r-l) = -1. The z scale of -1 with zero translation means near -1 and far 1. The
    // perspective row uses n = 0.6 and f = 2000.
    const Case cases[] = {
        // 90 degrees: cot(45) = 1, so x is scaled by 1/aspect.
        {"setPerspective", [&](GLRenderDevice& d) { d.setPerspective(90, 1.3333334f, n, f); },
         {0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0}},
        {"setOrtho2D", [](GLRenderDevice& d) { d.setOrtho2D(0, 640, 0, 480); },
         {2.0f / 640, 0, 0, 0, 0, 2.0f / 480, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1}},
    };
    GLRenderDevice device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leave junk on the projection matrix and the model-view selected.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glTranslatef(5, 6, 7);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(2, 2, 2);

        c.op(device);

        // The call leaves projection selected, even though model-view was current before it.
        EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_PROJECTION);
        // The translate(5,6,7) left on the projection matrix is gone, so the setup loads the
        // projection rather than multiplying onto it.
        expectMatrixNear(getMatrix(GL_PROJECTION_MATRIX), c.expected);
        // Model-view keeps its 2x scale, so only the projection matrix was replaced.
        std::vector<float> scaled = kIdentity;
        scaled[0] = scaled[5] = scaled[10] = 2;
        expectMatrixNear(getMatrix(GL_MODELVIEW_MATRIX), scaled);
    }
}

TEST_F(GLRenderDeviceTest, MatrixStackOperationsActOnTheSelectedMatrix) {
    GLRenderDevice device;
    device.setMatrixMode(kModelView);
    device.loadIdentity();
    // The translation is applied first, so (1,2,3) stays in the last column under the later
    // rotation and scale.
    device.translate(1, 2, 3);
    // The push saves the translated matrix. popMatrix below brings it back without the rotation
    // and scale.
    device.pushMatrix();
    device.rotate(90, 0, 0, 1);
    device.scale(2, 3, 4);
    // Rz(90) * S(2,3,4): x axis -> (0,2,0), y axis -> (-3,0,0), z axis -> (0,0,4).
    expectMatrixNear(getMatrix(GL_MODELVIEW_MATRIX),
                     {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1});
    device.popMatrix();
    expectMatrixNear(getMatrix(GL_MODELVIEW_MATRIX),
                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    device.loadIdentity();
    expectMatrixNear(getMatrix(GL_MODELVIEW_MATRIX), kIdentity);
}

TEST_F(GLRenderDeviceTest, ClearColorBytesAreScaledByTheByteConstant) {
    // The packing is the same as Color's: red in the low byte and the fourth channel (alpha) in
    // the high byte.
    const std::uint32_t packed[] = {0xFF0000FFu, 0x00000000u, 0x80402010u, 0xFFFFFFFFu};
    GLRenderDevice device;
    for (std::uint32_t p : packed) {
        device.setClearColor(p);
        float value[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, value);
        // Channel i is byte i. For 0x80402010, red is 0x10 × 0.003921569 ≈ 0.0627 and alpha is
        // 0x80 × 0.003921569 ≈ 0.502.
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(value[i], float((p >> (8 * i)) & 0xFF) * 0.003921569f)
                << std::hex << p << " channel " << i;
    }
}

TEST_F(GLRenderDeviceTest, PackedRedWithFullAlphaClearsToOpaqueRed) {
    GLRenderDevice device;
    // 0xFF0000FF unpacks to red 0xFF, green 0, blue 0 and alpha 0xFF, so the centre pixel must
    // read back as opaque red.
    device.setClearColor(0xFF0000FFu);
    device.clearColorBuffer();
    const auto pixel = gl().readPixel(gl().width() / 2, gl().height() / 2);
    EXPECT_EQ(pixel, (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
}

TEST_F(GLRenderDeviceTest, DepthWriteSwitchesAndClearDepthTurnsWritesBackOn) {
    GLRenderDevice device;
    device.disableDepthWrite();
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_FALSE);
    device.enableDepthWrite();
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_TRUE);

    // With writes off a clear would leave the depth buffer alone; the device clears anyway.
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Writes are switched off just before a clear to a different depth value, 0.25.
    device.disableDepthWrite();
    glClearDepth(0.25);
    // Afterwards the mask is on and the buffer holds 0.25. So clearDepthBuffer turned writes back
    // on before it cleared.
    device.clearDepthBuffer();
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_TRUE);
    float depth = -1;
    glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.25f, 1e-5f);
}

TEST_F(GLRenderDeviceTest, TranslationTablesReachGl) {
    GLRenderDevice device;
    // TexGenMode -> GL_TEXTURE_GEN_MODE of both S and T.
    const GLint texGen[] = {GL_SPHERE_MAP, GL_EYE_LINEAR, GL_OBJECT_LINEAR};
    for (int code = 0; code < 3; ++code) {
        device.enableTexGen(code);
        GLint s = 0, t = 0;
        glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &s);
        glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &t);
        EXPECT_EQ(s, texGen[code]) << code;
        EXPECT_EQ(t, texGen[code]) << code;
    }
    // TextureEnvMode -> GL_TEXTURE_ENV_MODE, and the code is kept.
    const GLint env[] = {GL_ADD, GL_MODULATE, GL_REPLACE};
    // The order 2, 0, 1 makes each step change the mode from the one before it.
    for (int code : {2, 0, 1}) {
        device.setTextureEnvMode(code);
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, env[code]) << code;
        EXPECT_EQ(device.textureEnvMode(), code);
    }
    // BlendFactor -> glBlendFunc source and destination.
    const GLint blend[] = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA};
    // All nine pairs are tried, which shows that source and destination are translated separately
    // with the same table.
    for (int src = 0; src < 3; ++src)
        for (int dst = 0; dst < 3; ++dst) {
            device.setBlendFunc(src, dst);
            EXPECT_EQ(getInt(GL_BLEND_SRC), blend[src]) << src << "," << dst;
            EXPECT_EQ(getInt(GL_BLEND_DST), blend[dst]) << src << "," << dst;
        }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLRenderDeviceTest, CodesOutsideTheTablesChangeNothing) {
    GLRenderDevice device;
    device.setTextureEnvMode(kEnvReplace);
    device.setBlendFunc(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
    device.enableTexGen(kEyeLinear);

    // Each out-of-range call below follows a valid setting, and none of them may disturb it.
    device.setTextureEnvMode(3);
    device.setBlendFunc(3, 0);
    device.setBlendFunc(0, -1);
    // disableTexGen comes first, so the bad code 7 would show if it turned generation back on in
    // GL or in the record.
    device.disableTexGen();
    device.enableTexGen(7);

    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_REPLACE);
    EXPECT_EQ(device.textureEnvMode(), kEnvReplace);
    EXPECT_EQ(getInt(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(getInt(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(device.capabilities().at(kKeyTexGen));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLRenderDeviceTest, TextureUnitSelectionAndDisableTexture) {
    GLRenderDevice device;
    device.setActiveTextureUnit(2);
    // Both the server-side and the client-side active unit follow the selection.
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_EQ(getInt(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE2);

    device.setActiveTextureUnit(4);  // out of range: no call
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_EQ(getInt(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE2);

    device.bindTexture(0);  // enables 2D texturing on unit 2
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    device.disableTexture(4);  // only disables on the unit already active
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    device.bindTexture(0);
    device.setActiveTextureUnit(0);
    device.bindTexture(0);
    device.disableTexture(2);  // selects unit 2, disables there, unit 0 untouched
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Going back to unit 0 shows that its 2D texturing, enabled by the earlier bindTexture, was
    // left on.
    glActiveTexture(GL_TEXTURE0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GLRenderDeviceTest, TextureUnitSelectionWithoutEntryPointsDoesNothing) {
    GLRenderDevice device;
    // The entry points are saved here and put back before the checks, so later tests in the
    // program still see loaded ones.
    const auto active = glext::glActiveTextureARB;
    const auto clientActive = glext::glClientActiveTextureARB;
    glext::glActiveTextureARB = nullptr;
    glext::glClientActiveTextureARB = nullptr;
    device.setActiveTextureUnit(3);
    device.disableTexture(1);
    glext::glActiveTextureARB = active;
    glext::glClientActiveTextureARB = clientActive;
    // The unit stays at 0, so neither call reached GL.
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
}

TEST_F(GLRenderDeviceTest, ArrayPointersEnableTheirClientArrays) {
    GLRenderDevice device;
    const float floats[64] = {};
    const double doubles[64] = {};
    const short shorts[64] = {};

    device.setVertexPointer(floats, 3, kFloat, 12);
    device.setNormalPointer(shorts, 99, kShort, 6);  // component count ignored
    device.setTexCoordPointer(doubles, 2, kDouble, 0);

    struct Case {
        GLenum array, size, type, stride, pointer;
        GLint expectedSize, expectedType, expectedStride;
        const void* expectedPointer;
    };
    // Each row holds the GL enums to query for one client array and the values they must return.
    const Case cases[] = {
        {GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE,
         GL_VERTEX_ARRAY_POINTER, 3, GL_FLOAT, 12, floats},
        {GL_NORMAL_ARRAY, 0, GL_NORMAL_ARRAY_TYPE, GL_NORMAL_ARRAY_STRIDE,
         GL_NORMAL_ARRAY_POINTER, 0, GL_SHORT, 6, shorts},
        {GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE,
         GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_POINTER, 2, GL_DOUBLE, 0,
         doubles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.array);
        EXPECT_TRUE(glIsEnabled(c.array));
        // A normal array always has three components, so GL has no size query for it. The 0 in its
        // row skips this check.
        if (c.size) {
            EXPECT_EQ(getInt(c.size), c.expectedSize);
        }
        EXPECT_EQ(getInt(c.type), c.expectedType);
        EXPECT_EQ(getInt(c.stride), c.expectedStride);
        void* pointer = nullptr;
        // The pointer GL holds is the caller's own array, compared by address.
        glGetPointerv(c.pointer, &pointer);
        EXPECT_EQ(pointer, c.expectedPointer);
    }
    // Remaining type codes reach GL too.
    const int ints[64] = {};
    device.setVertexPointer(ints, 2, kInt, 0);
    EXPECT_EQ(getInt(GL_VERTEX_ARRAY_TYPE), GL_INT);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLRenderDeviceTest, CreateTextureFiltersWrapAndMipmaps) {
    struct Case {
        int filter;
        GLint mag, min;
        bool mipmapped;
    };
    // Setting both nearest and linear gives linear magnification and GL_LINEAR_MIPMAP_LINEAR
    // minification, but no mipmap levels are built without the mipmap flag.
    const Case cases[] = {
        {kFilterNearest, GL_NEAREST, GL_NEAREST, false},
        {kFilterLinear, GL_LINEAR, GL_LINEAR, false},
        {kFilterMipmap, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true},
        {kFilterNearest | kFilterMipmap, GL_NEAREST, GL_NEAREST_MIPMAP_LINEAR, true},
        {kFilterLinear | kFilterMipmap, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true},
        {kFilterNearest | kFilterLinear, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, false},
    };
    // The texture is 8×4 texels of four bytes each, all set to 200.
    std::vector<std::uint8_t> pixels(8 * 4 * 4, 200);
    GLRenderDevice device;
    // The stored code is set to replace, and GL is set to add just before each create. This shows
    // createTexture sets GL_MODULATE itself without touching the stored code.
    device.setTextureEnvMode(kEnvReplace);
    for (const Case& c : cases) {
        for (int clamp : {0, 1}) {
            SCOPED_TRACE("filter " + std::to_string(c.filter) + " clamp " + std::to_string(clamp));
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
            OutputCapture capture;
            const unsigned name = device.createTexture(8, 4, pixels.data(), clamp, c.filter);

            EXPECT_NE(name, 0u);
            EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), GLint(name));
            // The new texture is left bound, but 2D texturing is not switched on.
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
            GLint value = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
            EXPECT_EQ(value, c.mag);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
            EXPECT_EQ(value, c.min);
            const GLint wrap = clamp ? GL_CLAMP : GL_REPEAT;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
            EXPECT_EQ(value, wrap);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
            EXPECT_EQ(value, wrap);
            glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
            EXPECT_EQ(value, GL_MODULATE);
            EXPECT_EQ(device.textureEnvMode(), kEnvReplace) << "stored code untouched";

            GLint width = -1;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            EXPECT_EQ(width, 8);
            GLint levelOneWidth = -1;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
            // When mipmaps are built, level 1 of an 8×4 texture is 4 wide. Without them, GL
            // reports width 0 for that level.
            EXPECT_EQ(levelOneWidth, c.mipmapped ? 4 : 0);
            // Only the mipmapped cases print the building message on standard output, which the
            // capture collects.
            EXPECT_EQ(capture.out(), c.mipmapped ? "building 2d\tmipmaps...\n" : "");
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLRenderDeviceTest, CreateTextureWithoutPixelsOnlyAllocatesStorage) {
    GLRenderDevice device;
    for (int filter : {kFilterLinear, kFilterMipmap}) {
        OutputCapture capture;
        // With null pixels, only level-0 storage of 4×4 is checked. The mipmap filter still prints
        // its message.
        const unsigned name = device.createTexture(4, 4, nullptr, 0, filter);
        EXPECT_NE(name, 0u);
        GLint width = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 4) << filter;
        EXPECT_EQ(capture.out(), filter & kFilterMipmap ? "building 2d\tmipmaps...\n" : "");
    }
}

// A 2x2 texture stretched over the whole target: the first row of bytes lands at the bottom
// (texture t = 0), and the four bytes of a texel are red, green, blue, alpha.
TEST_F(GLRenderDeviceTest, TexturedQuadShowsTexelsInByteOrder) {
    const std::uint8_t texels[] = {
        255, 0, 0, 255, /**/ 0, 255, 0, 255,    // first row: red, green
        0, 0, 255, 255, /**/ 255, 255, 0, 255,  // second row: blue, yellow
    };
    GLRenderDevice device;
    // Clamped edges and nearest filtering keep each quarter of the target at exactly one texel
    // colour.
    const unsigned name = device.createTexture(2, 2, texels, 1, kFilterNearest);
    device.setOrtho2D(0, 1, 0, 1);
    device.setMatrixMode(kModelView);
    device.loadIdentity();
    device.bindTexture(name);
    // The current colour is white, so modulating passes the texel bytes through unchanged.
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(0, 0);
    glTexCoord2f(1, 0); glVertex2f(1, 0);
    glTexCoord2f(1, 1); glVertex2f(1, 1);
    glTexCoord2f(0, 1); glVertex2f(0, 1);
    glEnd();

    const int w = gl().width(), h = gl().height();
    using Px = std::array<std::uint8_t, 4>;
    // readPixel counts from the bottom-left. The quarter points sample each texel, with the first
    // row of bytes at the bottom.
    EXPECT_EQ(gl().readPixel(w / 4, h / 4), (Px{255, 0, 0, 255}));
    EXPECT_EQ(gl().readPixel(3 * w / 4, h / 4), (Px{0, 255, 0, 255}));
    EXPECT_EQ(gl().readPixel(w / 4, 3 * h / 4), (Px{0, 0, 255, 255}));
    EXPECT_EQ(gl().readPixel(3 * w / 4, 3 * h / 4), (Px{255, 255, 0, 255}));
}

// The direct GL calls: the code tables, codes outside them, and texture release.
TEST_F(GLRenderDeviceTest, DirectCallsReachGlAndOutOfTableCodesDoNothing) {
    GLRenderDevice device;
    glEnable(GL_COLOR_MATERIAL);
    device.disableCap(kCapColorMaterial);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    device.enableCap(kCapColorMaterial);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    device.disableCap(4);  // past the table
    device.disableCap(-1);
    // GL_COLOR_MATERIAL is still on after both out-of-table codes.
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));

    device.color4f(0.25f, 0.5f, 0.75f, 1.0f);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    device.color3f(1.0f, 0.0f, 0.5f);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // color3f sets alpha to 1.0, even though the earlier color4f set alpha to 1.0 as well.
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1.0f, 0.0f, 0.5f, 1.0f}));

    GLint modes[2] = {0, 0};  // front, back
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    device.polygonMode(kFaceFrontAndBack, 1);  // not a fill code: nothing
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_LINE);
    device.polygonMode(kFaceFrontAndBack, kPolygonFill);
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(modes[1], GL_FILL);

    device.begin(2);  // not a primitive code: no begin, so the end below is an error
    device.end();
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
    device.begin(kQuads);
    device.texCoord2f(0, 0);
    device.vertex2f(0, 0);
    device.end();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // maxTextureSize reports GL's own limit here; without a context it gives 0, as a later test
    // checks.
    EXPECT_EQ(device.maxTextureSize(), getInt(GL_MAX_TEXTURE_SIZE));
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    const unsigned name = device.createTexture(1, 1, pixel, 0, kFilterLinear);
    EXPECT_TRUE(glIsTexture(name));
    device.deleteTexture(name);
    EXPECT_FALSE(glIsTexture(name));
    // Name 0 is ignored by glDeleteTextures, so it raises no error.
    device.deleteTexture(0);
    device.deleteTexture(name);  // already gone: GL ignores it
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// This test has no fixture and must also run while no context is current.
TEST(GLRenderDeviceNoContext, MaxTextureSizeIsUnknownWithoutAContext) {
    ASSERT_EQ(glGetString(GL_VERSION), nullptr);
    GLRenderDevice device;
    EXPECT_EQ(device.maxTextureSize(), 0);
}

class GLRenderDeviceDrawTest : public HeadlessGLTest {
protected:
    // Pixel-space projection over the 64x48 target, white geometry on black.
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        device_.reset(new GLRenderDevice);
        // On the 64×48 target, one unit of this projection is one pixel.
        device_->setOrtho2D(0, 64, 0, 48);
        device_->setMatrixMode(kModelView);
        device_->loadIdentity();
        // 0xFF000000 is alpha 0xFF with zero red, green and blue: opaque black.
        device_->setClearColor(0xFF000000u);
        device_->clearColorBuffer();
        glColor4f(1, 1, 1, 1);
        // kQuad holds two floats per corner, so the vertex pointer uses 2 components with a stride
        // of 0.
        device_->setVertexPointer(kQuad, 2, kFloat, 0);
    }
    // A pixel counts as lit when its red byte is 255. That is enough, because the geometry is
    // white on black.
    bool lit(int x, int y) { return gl().readPixel(x, y)[0] == 255; }

    // Corners of the whole target: bottom-left, bottom-right, top-right, top-left.
    static constexpr float kQuad[8] = {0, 0, 64, 0, 64, 48, 0, 48};
    std::unique_ptr<GLRenderDevice> device_;
};
// This namespace-scope definition goes with the static constexpr array, whose address is passed to
// setVertexPointer.
constexpr float GLRenderDeviceDrawTest::kQuad[8];

TEST_F(GLRenderDeviceDrawTest, IndexedTrianglesCountIndicesAndUseTheLatestIndexArray) {
    const unsigned lowerRight[] = {0, 1, 2};
    const unsigned upperLeft[] = {0, 2, 3};
    const unsigned both[] = {0, 1, 2, 0, 2, 3};

    // lowerRight covers (0,0), (64,0) and (64,48), below the diagonal y = 0.75x. upperLeft covers
    // (0,0), (64,48) and (0,48). Point (5,40) lies in the upper-left triangle and (58,5) in the
    // lower-right one.
    device_->setIndexPointer(lowerRight, 3, kUnsignedInt);
    device_->setIndexPointer(upperLeft, 3, kUnsignedInt);
    EXPECT_FALSE(lit(5, 40)) << "setIndexPointer draws nothing by itself";
    // Only the index array set last is drawn.
    device_->drawIndexedTriangles();
    EXPECT_TRUE(lit(5, 40));
    EXPECT_FALSE(lit(58, 5)) << "the earlier index array must not be drawn";

    device_->clearColorBuffer();
    device_->setIndexPointer(both, 6, kUnsignedInt);  // six indices = two triangles
    device_->drawIndexedTriangles();
    EXPECT_TRUE(lit(5, 40));
    EXPECT_TRUE(lit(58, 5));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLRenderDeviceDrawTest, DrawTrianglesCountsVertices) {
    device_->drawTriangles(3);  // only the first three corners: lower-right half
    EXPECT_TRUE(lit(58, 5));
    EXPECT_FALSE(lit(5, 40));
}

TEST_F(GLRenderDeviceDrawTest, IndexedDrawWithNothingPendingDrawsNothing) {
    // No index array has been set yet, so the draw has nothing to use.
    device_->drawIndexedTriangles();
    // A null index pointer with a count of 3 must draw nothing either.
    device_->setIndexPointer(nullptr, 3, kUnsignedInt);
    device_->drawIndexedTriangles();
    // Every sixth pixel across the target is sampled, and all of them must still be black.
    for (int y = 0; y < 48; y += 6)
        for (int x = 0; x < 64; x += 6) ASSERT_FALSE(lit(x, y)) << x << "," << y;
}
