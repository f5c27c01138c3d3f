#pragma once

#include <cstdint>
#include <string>

// Drawing without a window: an EGL surfaceless display, a desktop OpenGL (compatibility
// profile) context made current on the calling thread, and a framebuffer object of RGBA8
// colour and 24-bit depth, bound and covered by the viewport. Needs no X server.
//
// Pixels read back bottom row first (GL's order), RGBA bytes, into the caller's buffer.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return ok_; }
    // Why ok() is false.
    const std::string& error() const { return error_; }
    // True when the context came up but the size is beyond what it renders; maxWidth() and
    // maxHeight() then say what it allows.
    bool tooLarge() const { return tooLarge_; }
    int maxWidth() const { return maxWidth_; }
    int maxHeight() const { return maxHeight_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Rebinds the framebuffer and sets the viewport to cover it.
    void bind();
    // width * height * 4 bytes into `rgba`, bottom row first. Allocates nothing.
    bool readPixels(std::uint8_t* rgba) const;

private:
    bool fail(const std::string& why);

    int width_;
    int height_;
    bool ok_ = false;
    bool tooLarge_ = false;
    int maxWidth_ = 0;
    int maxHeight_ = 0;
    std::string error_;
    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
};
