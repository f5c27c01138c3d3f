// The ARB entry-point loader: the fixed lookup order, stopping at the first name not found
// (which is the very first one while no context is current), and real, callable entry points
// on a headless context.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/GlExtensions.h"
#include "tests/support/HeadlessGL.h"

namespace {

// A recognisable non-null address that no lookup returns.
template <typename Pointer>
Pointer sentinel() {
    return reinterpret_cast<Pointer>(static_cast<std::uintptr_t>(0x5EA1));
}

}  // namespace

// Runs first in the program, before any context exists.
TEST(GlExtensionsNoContext, FirstLookupFailsAndLaterPointersAreLeftAlone) {
    ASSERT_EQ(glGetString(GL_VERSION), nullptr) << "a context is current; test needs none";
    glext::glMultiTexCoord1dARB = sentinel<PFNGLMULTITEXCOORD1DARBPROC>();
    glext::glMultiTexCoord1dvARB = sentinel<PFNGLMULTITEXCOORD1DVARBPROC>();
    glext::glActiveTextureARB = sentinel<PFNGLACTIVETEXTUREARBPROC>();
    glext::glPointParameterfvARB = sentinel<PFNGLPOINTPARAMETERFVARBPROC>();

    EXPECT_FALSE(loadGlExtensions());

    EXPECT_EQ(glext::glMultiTexCoord1dARB, nullptr) << "first result is stored before the test";
    EXPECT_EQ(glext::glMultiTexCoord1dvARB, sentinel<PFNGLMULTITEXCOORD1DVARBPROC>());
    EXPECT_EQ(glext::glActiveTextureARB, sentinel<PFNGLACTIVETEXTUREARBPROC>());
    EXPECT_EQ(glext::glPointParameterfvARB, sentinel<PFNGLPOINTPARAMETERFVARBPROC>());

    clearGlExtensions();
}

TEST(GlExtensionsNames, LookupOrder) {
    std::vector<std::string> expected;
    for (const char* count : {"1", "2", "3", "4"})
        for (const char* suffix : {"d", "dv", "f", "fv", "i", "iv", "s", "sv"})
            expected.push_back(std::string("glMultiTexCoord") + count + suffix + "ARB");
    for (const char* name : {"glActiveTextureARB", "glClientActiveTextureARB",
                             "glPointParameterfARB", "glPointParameterfvARB"})
        expected.push_back(name);

    ASSERT_EQ(glExtensionCount(), 36);
    for (int i = 0; i < 36; ++i) EXPECT_EQ(glExtensionName(i), expected[i]) << i;
    EXPECT_EQ(glExtensionName(-1), nullptr);
    EXPECT_EQ(glExtensionName(36), nullptr);
    EXPECT_EQ(glExtensionPointer(36), nullptr);
}

// Which extensions the context lists decides how far the lookup gets: the multitexture names
// come first (34 pointers), then the point-parameter names. Names match whole words only.
TEST(GlExtensionsLists, LookupStopsAtTheFirstNameWhoseExtensionIsMissing) {
    struct Case {
        const char* list;
        bool result;
        int found;  // pointers set, counted from the first in lookup order
    };
    const Case cases[] = {
        {nullptr, false, 0},
        {"", false, 0},
        {"GL_ARB_point_parameters", false, 0},
        {"GL_ARB_multitexture", false, 34},
        {"GL_ARB_multitexture GL_ARB_point_parameters", true, 36},
        {"GL_EXT_abgr GL_ARB_point_parameters GL_ARB_multitexture GL_EXT_bgra", true, 36},
        {"GL_ARB_multitexture_extra GL_ARB_point_parameters", false, 0},
        {"XGL_ARB_multitexture GL_ARB_point_parameters", false, 0},
        {"GL_ARB_multitexture GL_ARB_point_parameters_more", false, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "(null)");
        clearGlExtensions();
        EXPECT_EQ(loadGlExtensionsFrom(c.list), c.result);
        for (int i = 0; i < glExtensionCount(); ++i)
            EXPECT_EQ(glExtensionPointer(i) != nullptr, i < c.found) << glExtensionName(i);
    }
    clearGlExtensions();
}

class GlExtensionsTest : public HeadlessGLTest {};

TEST_F(GlExtensionsTest, LoadsEveryEntryPointOnARealContext) {
    glext::glActiveTextureARB = nullptr;  // a second run overwrites whatever is there

    EXPECT_TRUE(loadGlExtensions());
    for (int i = 0; i < glExtensionCount(); ++i)
        EXPECT_NE(glExtensionPointer(i), nullptr) << glExtensionName(i);
    EXPECT_EQ(glExtensionPointer(32), reinterpret_cast<void*>(glext::glActiveTextureARB));
    EXPECT_EQ(glExtensionPointer(35), reinterpret_cast<void*>(glext::glPointParameterfvARB));
}

TEST_F(GlExtensionsTest, LoadedEntryPointsDriveGl) {
    ASSERT_TRUE(loadGlExtensions());

    glext::glActiveTextureARB(GL_TEXTURE0_ARB + 3);
    glext::glClientActiveTextureARB(GL_TEXTURE0_ARB + 1);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE3);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE1);

    // The current texture coordinate of the active unit (3).
    glext::glMultiTexCoord2fARB(GL_TEXTURE0_ARB + 3, 0.25f, 0.75f);
    GLfloat coords[4] = {};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords);
    EXPECT_FLOAT_EQ(coords[0], 0.25f);
    EXPECT_FLOAT_EQ(coords[1], 0.75f);

    const GLfloat attenuation[3] = {1.0f, 0.5f, 0.125f};
    glext::glPointParameterfvARB(GL_POINT_DISTANCE_ATTENUATION_ARB, attenuation);
    GLfloat readBack[3] = {};
    glGetFloatv(GL_POINT_DISTANCE_ATTENUATION_ARB, readBack);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(readBack[i], attenuation[i]);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
