#pragma once
// Drawing without a window: an EGL surfaceless display, a compatibility-profile desktop GL
// context made current with no window surface, and a framebuffer object (RGBA8 colour and
// 24-bit depth) of the size chosen at creation, bound and covered by the viewport. What is
// drawn is read back into the caller's memory. Tests render on it; so does capture.
//
//     OffscreenTarget target(640, 480);
//     if (!target.ok()) { ... target.error() says why ... }
//     ... draw through a RenderDevice ...
//     target.readPixels(buffer, target.frameBytes(), OffscreenTarget::kTopFirst);
//
// Coordinates are framebuffer coordinates: row 0 is the BOTTOM row (GL convention), x grows
// to the right. Every instance creates its own context, so each starts from the GL defaults
// of a fresh context; the latest one created is the current context. The destructor
// releases the context, after which no context is current on the thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class OffscreenTarget {
public:
    enum RowOrder { kBottomFirst, kTopFirst };

    // Creates the display, context and framebuffer; width and height in pixels (>= 1).
    // On failure ok() is false and error() says why; nothing else is usable then.
    explicit OffscreenTarget(int width = 64, int height = 48);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return ok_; }                      // true when the context is current
    const std::string& error() const { return error_; }  // why ok() is false
    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes of one whole frame of RGBA pixels: width * height * 4.
    std::size_t frameBytes() const { return static_cast<std::size_t>(width_) * height_ * 4; }

    // Makes this context current again and rebinds its framebuffer (after release()).
    bool makeCurrent();
    // Leaves the thread with no current context (the context itself is kept).
    void release();
    // Rebinds the off-screen framebuffer and resets the viewport to cover it.
    void bindFramebuffer();

    // Waits until everything drawn so far has reached the framebuffer (timing code).
    void finish() const;

    // RGBA bytes of one pixel; row 0 is the bottom. Out of range, or not ok(): {0, 0, 0, 0}.
    std::array<std::uint8_t, 4> readPixel(int x, int y) const;
    // Reads the whole frame as RGBA rows, in the order asked for, into out; allocates
    // nothing. False (and out untouched) when not ok() or size is below frameBytes().
    bool readPixels(std::uint8_t* out, std::size_t size, RowOrder order = kBottomFirst) const;

    // The largest framebuffer the context renders, in pixels each way (the smaller of the
    // renderbuffer and viewport limits); 0 when not ok().
    int maxWidth() const;
    int maxHeight() const;

private:
    void fail(const std::string& why);

    int width_;
    int height_;
    bool ok_ = false;
    std::string error_;
    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
};
