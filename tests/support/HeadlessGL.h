#pragma once
// Headless OpenGL for tests: the off-screen render target of render/ (an EGL surfaceless
// display, a compatibility-profile desktop GL context made current without any window
// surface, and a framebuffer object, RGBA8 colour + 24-bit depth, of the requested size,
// bound and covered by the viewport), with a whole-frame read into a vector.
//
// Use it either directly:
//
//     HeadlessGL gl(64, 48);
//     if (!gl.ok()) GTEST_SKIP() << gl.error();
//     ... draw with GL or through a RenderDevice ...
//     auto px = gl.readPixel(10, 5);   // {r, g, b, a}
//
// or derive a gtest fixture from HeadlessGLTest, which skips the test cleanly when no EGL /
// GL is available and otherwise leaves a fresh context current for the test body:
//
//     class MyTest : public HeadlessGLTest {};              // 64x48
//     class BigTest : public HeadlessGLTest { public: BigTest() : HeadlessGLTest(256, 256) {} };
//     TEST_F(MyTest, Draws) { ... gl().readPixel(0, 0) ... }
//
// Coordinates are framebuffer coordinates: row 0 is the BOTTOM row (GL convention), x grows
// to the right. Every instance creates its own context, so each test starts from the GL
// defaults of a fresh context. Only one instance should be alive at a time (the latest one
// is the current context); the destructor releases the context, after which no context is
// current on the thread.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/GLRenderDevice.h"
#include "render/OffscreenTarget.h"

class HeadlessGL : public OffscreenTarget {
public:
    using OffscreenTarget::OffscreenTarget;
    using OffscreenTarget::readPixels;

    // All pixels, RGBA bytes, bottom row first, width*height*4 bytes (empty if !ok()).
    std::vector<std::uint8_t> readPixels() const;
};

// gtest fixture: a fresh headless context per test; the test is skipped when none can be made.
class HeadlessGLTest : public ::testing::Test {
public:
    explicit HeadlessGLTest(int width = 64, int height = 48) : width_(width), height_(height) {}

protected:
    void SetUp() override {
        gl_ = std::make_unique<HeadlessGL>(width_, height_);
        if (!gl_->ok()) GTEST_SKIP() << "no headless OpenGL: " << gl_->error();
    }
    void TearDown() override { gl_.reset(); }
    HeadlessGL& gl() { return *gl_; }

private:
    int width_;
    int height_;
    std::unique_ptr<HeadlessGL> gl_;
};

// gtest fixture: a fresh headless context with a GLRenderDevice on it made the current device
// for the test body (effects draw through currentDevice()); no device is current afterwards.
class HeadlessDeviceTest : public HeadlessGLTest {
public:
    using HeadlessGLTest::HeadlessGLTest;

protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        device_ = std::make_unique<GLRenderDevice>();
        setCurrentDevice(device_.get());
    }
    void TearDown() override {
        setCurrentDevice(nullptr);
        device_.reset();
        HeadlessGLTest::TearDown();
    }

    std::unique_ptr<GLRenderDevice> device_;
};
