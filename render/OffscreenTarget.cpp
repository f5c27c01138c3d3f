#include "render/OffscreenTarget.h"

#include <algorithm>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// Framebuffer-object entry points, looked up through EGL.
struct FramebufferApi {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    template <typename T>
    static void get(T& fn, const char* name) {
        fn = reinterpret_cast<T>(eglGetProcAddress(name));
    }
    bool load() {
        get(genFramebuffers, "glGenFramebuffers");
        get(bindFramebuffer, "glBindFramebuffer");
        get(deleteFramebuffers, "glDeleteFramebuffers");
        get(genRenderbuffers, "glGenRenderbuffers");
        get(bindRenderbuffer, "glBindRenderbuffer");
        get(deleteRenderbuffers, "glDeleteRenderbuffers");
        get(renderbufferStorage, "glRenderbufferStorage");
        get(framebufferRenderbuffer, "glFramebufferRenderbuffer");
        get(checkFramebufferStatus, "glCheckFramebufferStatus");
        return genFramebuffers && bindFramebuffer && deleteFramebuffers && genRenderbuffers &&
               bindRenderbuffer && deleteRenderbuffers && renderbufferStorage &&
               framebufferRenderbuffer && checkFramebufferStatus;
    }
};

FramebufferApi& api() {
    static FramebufferApi functions;
    return functions;
}

}  // namespace

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    if (width_ < 1 || height_ < 1) {
        fail("the size must be at least 1x1");
        return;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        fail("EGL cannot open a display without a window system");
        return;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        fail("no surfaceless EGL display");
        return;
    }
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        fail("desktop OpenGL is not available through EGL");
        return;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &configCount) || configCount < 1)
        config = nullptr;  // surfaceless contexts may do without a config
    const EGLint compatAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, compatAttribs);
    if (context == EGL_NO_CONTEXT) context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        fail("cannot create an OpenGL context");
        return;
    }
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        fail("cannot make the OpenGL context current without a surface");
        return;
    }
    if (!api().load()) {
        fail("framebuffer objects are not available");
        return;
    }

    GLint renderbufferMax = 0;
    GLint viewportMax[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferMax);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportMax);
    maxWidth_ = std::min<int>(renderbufferMax, viewportMax[0]);
    maxHeight_ = std::min<int>(renderbufferMax, viewportMax[1]);
    if (width_ > maxWidth_ || height_ > maxHeight_) {
        tooLarge_ = true;
        fail("the size " + std::to_string(width_) + "x" + std::to_string(height_) +
             " is beyond this device's limit of " + std::to_string(maxWidth_) + "x" +
             std::to_string(maxHeight_));
        return;
    }

    api().genFramebuffers(1, &framebuffer_);
    api().bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    api().genRenderbuffers(1, &colorBuffer_);
    api().bindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    api().renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    api().framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    api().genRenderbuffers(1, &depthBuffer_);
    api().bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    api().renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    api().framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    api().bindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glGetError() == GL_OUT_OF_MEMORY ||
        api().checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        tooLarge_ = true;
        fail("no room for a " + std::to_string(width_) + "x" + std::to_string(height_) +
             " framebuffer on this device");
        return;
    }
    glViewport(0, 0, width_, height_);
    ok_ = true;
}

OffscreenTarget::~OffscreenTarget() {
    if (!display_) return;
    EGLDisplay display = static_cast<EGLDisplay>(display_);
    if (context_ && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                                   static_cast<EGLContext>(context_))) {
        if (framebuffer_) {
            api().bindFramebuffer(GL_FRAMEBUFFER, 0);
            api().deleteFramebuffers(1, &framebuffer_);
        }
        if (colorBuffer_) api().deleteRenderbuffers(1, &colorBuffer_);
        if (depthBuffer_) api().deleteRenderbuffers(1, &depthBuffer_);
    }
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
}

bool OffscreenTarget::fail(const std::string& why) {
    error_ = why;
    ok_ = false;
    return false;
}

void OffscreenTarget::bind() {
    if (!ok_) return;
    api().bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

bool OffscreenTarget::readPixels(std::uint8_t* rgba) const {
    if (!ok_ || !rgba) return false;
    api().bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glGetError() == GL_NO_ERROR;
}
