/*
 * Sets up headless GL rendering. An EGL surfaceless display is initialised, a desktop GL context
 * is made current with no window surface, and a framebuffer object with colour and depth
 * renderbuffers is attached to it; pixels are then read back from that framebuffer. The
 * constructor runs these steps in order and stops at the first failure through fail(), which
 * records why and clears the current context. The framebuffer-object functions are looked up at
 * run time into a single process-wide table, which every instance reloads after its own context
 * becomes current. Cleanup undoes only the steps that succeeded, as shown by which handles are
 * non-null.
 */
#include "render/OffscreenTarget.h"

#include <algorithm>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// Framebuffer-object entry points, fetched through EGL so no GL 3 prototypes are needed.
struct FboApi {
    // Every pointer stays null until load() runs. Each one is called only after the constructor
    // has seen load() return true.
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    // Looks every entry point up; false when one is missing.
    bool load() {
        genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(
            eglGetProcAddress("glGenFramebuffers"));
        bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(
            eglGetProcAddress("glBindFramebuffer"));
        deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(
            eglGetProcAddress("glDeleteFramebuffers"));
        genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(
            eglGetProcAddress("glGenRenderbuffers"));
        bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(
            eglGetProcAddress("glBindRenderbuffer"));
        deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(
            eglGetProcAddress("glDeleteRenderbuffers"));
        renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(
            eglGetProcAddress("glRenderbufferStorage"));
        framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(
            eglGetProcAddress("glFramebufferRenderbuffer"));
        checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
            eglGetProcAddress("glCheckFramebufferStatus"));
        // One missing entry point is enough to make the framebuffer path unusable, so all nine
        // must be non-null.
        return genFramebuffers && bindFramebuffer && deleteFramebuffers && genRenderbuffers &&
               bindRenderbuffer && deleteRenderbuffers && renderbufferStorage &&
               framebufferRenderbuffer && checkFramebufferStatus;
    }
};

// A function-local static, so every instance shares this one table. Each construction calls load()
// again and overwrites the pointers with lookups made while the new context is current.
FboApi& fbo() {
    static FboApi api;
    return api;
}

}  // namespace

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    // Checked before any EGL call. For example, 0x48 fails here while display_ is still null, so
    // fail() and the destructor make no EGL calls.
    if (width_ < 1 || height_ < 1) {
        fail("framebuffer size must be at least 1x1");
        return;
    }
    // The extension entry point is looked up at run time instead of being linked directly. A null
    // result means the EGL library does not offer it.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        fail("eglGetPlatformDisplayEXT is not available");
        return;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        fail("no surfaceless EGL display");
        return;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        fail("eglInitialize failed");
        return;
    }
    // display_ is stored only after eglInitialize succeeds. That way the destructor and fail()
    // only ever call EGL on an initialised display.
    display_ = display;
    // Chooses desktop OpenGL, not GLES, as the API that the eglCreateContext calls below will
    // create.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        fail("desktop OpenGL is not available through EGL");
        return;
    }

    // Any config that renders desktop GL; the context draws into our own framebuffer object.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // If no config matches, config stays null and the context is requested with no config at all.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &configCount) || configCount < 1)
        config = nullptr;  // EGL_NO_CONFIG_KHR: surfaceless contexts may do without

    const EGLint compatAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    // The compatibility profile is tried first because the devices use fixed-function calls
    // (matrix stacks, glBegin). If it is refused, a context with default attributes is tried next.
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, compatAttribs);
    if (context == EGL_NO_CONTEXT)
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        fail("eglCreateContext failed");
        return;
    }
    context_ = context;
    // No draw or read surfaces: all rendering goes through the framebuffer object created below.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        fail("eglMakeCurrent without a surface failed");
        return;
    }
    // Runs only after the context is current, so the lookups are made for the context that will
    // actually be used.
    if (!fbo().load()) {
        fail("framebuffer objects are not available");
        return;
    }

    // The framebuffer is bound first so that both attachments below go to it.
    fbo().genFramebuffers(1, &framebuffer_);
    fbo().bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    fbo().genRenderbuffers(1, &colorBuffer_);
    fbo().bindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    // Colour storage is 4 bytes per pixel, matching frameBytes(); for example, 640x480 gives
    // 1,228,800 bytes.
    fbo().renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    fbo().framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer_);
    fbo().genRenderbuffers(1, &depthBuffer_);
    fbo().bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    fbo().renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    fbo().framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer_);
    // Only the renderbuffer binding is cleared. The framebuffer stays bound, so drawing goes
    // straight into it.
    fbo().bindRenderbuffer(GL_RENDERBUFFER, 0);
    if (fbo().checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fail("framebuffer object is incomplete");
        return;
    }
    glViewport(0, 0, width_, height_);
    // ok_ becomes true only here, so any early return above leaves the target unusable.
    ok_ = true;
}

OffscreenTarget::~OffscreenTarget() {
    // A null display means construction stopped before eglInitialize succeeded, so there is
    // nothing to clean up.
    if (!display_) return;
    EGLDisplay display = static_cast<EGLDisplay>(display_);
    // GL deletions act on the current context, so the objects are deleted only if this context can
    // be made current again.
    if (context_ && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                                   static_cast<EGLContext>(context_))) {
        if (framebuffer_) {
            fbo().bindFramebuffer(GL_FRAMEBUFFER, 0);
            fbo().deleteFramebuffers(1, &framebuffer_);
        }
        if (colorBuffer_) fbo().deleteRenderbuffers(1, &colorBuffer_);
        if (depthBuffer_) fbo().deleteRenderbuffers(1, &depthBuffer_);
    }
    // Runs whether or not the deletions did, so afterwards no context is current on the thread,
    // even one belonging to another instance.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
    // The display stays initialised: another instance in the same process may share it.
}

void OffscreenTarget::fail(const std::string& why) {
    error_ = why;
    // context_ is kept, so the destructor still destroys a context created before the failure.
    ok_ = false;
    if (display_)
        eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       EGL_NO_CONTEXT);
}

// Returns false without touching EGL when construction failed.
bool OffscreenTarget::makeCurrent() {
    if (!ok_) return false;
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)))
        return false;
    // Also sets the viewport back to the full framebuffer, in case drawing code changed it.
    bindFramebuffer();
    return true;
}

void OffscreenTarget::release() {
    if (display_)
        eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       EGL_NO_CONTEXT);
}

void OffscreenTarget::bindFramebuffer() {
    if (!ok_) return;
    fbo().bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void OffscreenTarget::finish() const {
    if (ok_) glFinish();
}

std::array<std::uint8_t, 4> OffscreenTarget::readPixel(int x, int y) const {
    std::array<std::uint8_t, 4> rgba{0, 0, 0, 0};
    // For example, on a 640x480 target, (640, 0) and (0, -1) both return zeros without reading
    // anything.
    if (!ok_ || x < 0 || y < 0 || x >= width_ || y >= height_) return rgba;
    // The read binding is set explicitly, so the pixel comes from this framebuffer whatever was
    // bound for reading before.
    fbo().bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // A pack alignment of 1 means GL adds no padding after rows, so the bytes land exactly where
    // the caller expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

bool OffscreenTarget::readPixels(std::uint8_t* out, std::size_t size, RowOrder order) const {
    // A short buffer is refused before any read, so out is never partly written.
    if (!ok_ || out == nullptr || size < frameBytes()) return false;
    fbo().bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out);
    if (order == kTopFirst) {
        // GL hands the bottom row first: swap rows end for end, in place.
        const std::size_t row = static_cast<std::size_t>(width_) * 4;
        // Only half the rows are visited. For height 480, rows 0..239 swap with 479..240; for
        // height 5, rows 0 and 1 swap with 4 and 3, and the middle row 2 stays in place.
        for (int y = 0; y < height_ / 2; ++y) {
            std::uint8_t* a = out + static_cast<std::size_t>(y) * row;
            std::uint8_t* b = out + static_cast<std::size_t>(height_ - 1 - y) * row;
            std::swap_ranges(a, a + row, b);
        }
    }
    return true;
}

namespace {
// The smaller of the renderbuffer limit and the viewport limit along one axis (0 or 1).
int framebufferLimit(int axis) {
    GLint renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // axis picks the width (0) or height (1) entry of the viewport pair. The renderbuffer limit
    // applies to both axes.
    return std::min<int>(renderbuffer, viewport[axis]);
}
}  // namespace

// Both limits are queried from whatever context is current on the thread; without a working
// context, 0 is returned instead.
int OffscreenTarget::maxWidth() const { return ok_ ? framebufferLimit(0) : 0; }
int OffscreenTarget::maxHeight() const { return ok_ ? framebufferLimit(1) : 0; }
