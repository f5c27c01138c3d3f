#pragma once
// The render device over OpenGL 1.x, GLU and the ARB multitexture entry points. Each
// operation is a thin wrapper of a few GL calls; small integer codes are translated to GL
// constants through fixed tables. A code outside its table makes the operation do nothing.
//
// The device may be constructed before any GL context exists (the program creates it before
// its window): construction then drops its GL calls but still writes the capability record,
// which describes the defaults of a fresh context either way.

#include "render/RenderDevice.h"

#include <GL/gl.h>

#include <cstdint>
#include <map>

class GLRenderDevice : public RenderDevice {
public:
    GLRenderDevice();

    // The capability record: StateKey -> state last requested. All seven keys are present
    // from construction on. Read by nobody but tests; it never filters a GL call.
    const std::map<std::uint32_t, bool>& capabilities() const { return capabilities_; }
    // The TextureEnvMode code last passed to setTextureEnvMode; -1 until the first call.
    int textureEnvMode() const { return textureEnvMode_; }

    int reservedSetup(int a, int b, int c) override;
    void reservedArgument(int a) override;
    void setClearColor(std::uint32_t packed) override;
    void setMatrixMode(int mode) override;
    void loadIdentity() override;
    void pushMatrix() override;
    void popMatrix() override;
    void setPerspective(float fovDegrees, float aspect, float zNear, float zFar) override;
    void setOrtho2D(float left, float right, float bottom, float top) override;
    void reservedHook() override;
    void translate(float x, float y, float z) override;
    void rotate(float angleDegrees, float x, float y, float z) override;
    void scale(float x, float y, float z) override;
    void clearDepthBuffer() override;
    void clearColorBuffer() override;
    void disableTexGen() override;
    void enableTexGen(int mode) override;
    void setTextureEnvMode(int mode) override;
    void enableCulling() override;
    void disableCulling() override;
    void enableDepthTest() override;
    void disableDepthTest() override;
    void disableDepthWrite() override;
    void enableDepthWrite() override;
    void enableLighting() override;
    void disableLighting() override;
    void enableBlending() override;
    void disableBlending() override;
    void setSmoothShading() override;
    void setFlatShading() override;
    void enableNormalize() override;
    void disableNormalize() override;
    void setActiveTextureUnit(unsigned unit) override;
    unsigned createTexture(int width, int height, const void* pixels, int clamp,
                           int filter) override;
    void bindTexture(unsigned name) override;
    void disableTexture(unsigned unit) override;
    void setBlendFunc(int source, int destination) override;
    void setVertexPointer(const void* pointer, int components, int type, int stride) override;
    void setNormalPointer(const void* pointer, int components, int type, int stride) override;
    void setTexCoordPointer(const void* pointer, int components, int type, int stride) override;
    void setIndexPointer(const void* pointer, int count, int type) override;
    void drawTriangles(int vertexCount) override;
    void drawIndexedTriangles() override;
    void reservedTail() override;

    // Direct GL calls (mesh, particle and camera drawing).
    void enableCap(int cap) override;
    void disableCap(int cap) override;
    void blendFunc(int source, int destination) override;
    void materialfv(int param, const float* values) override;
    void materialf(int param, float value) override;
    void color3f(float r, float g, float b) override;
    void color3fv(const float* rgb) override;
    void texEnvi(int target, int param, int value) override;
    void depthMask(bool on) override;
    void pointSize(float size) override;
    void pointParameterfv(int param, const float* values) override;
    void begin(int primitive) override;
    void end() override;
    void vertex3f(float x, float y, float z) override;
    void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                float upX, float upY, float upZ) override;
    void deleteTexture(unsigned name) override;
    int maxTextureSize() override;
    bool drawsNothing() const override { return false; }
    void color4f(float r, float g, float b, float a) override;
    void polygonMode(int face, int mode) override;
    void texCoord2f(float s, float t) override;
    void vertex2f(float x, float y) override;

    // ---- Direct GL calls: the live mode's overlay ----
    void pushAttrib(int mask) override;
    void popAttrib() override;
    void pushClientAttrib(int mask) override;
    void popClientAttrib() override;
    void rasterPos2f(float x, float y) override;

private:
    // Enables or disables capability (when issuing GL calls), then records key.
    void switchCapability(std::uint32_t key, GLenum capability, bool on);
    // Both texture-coordinate generation switches, then key 2.
    void switchTexGen(bool on);

    int textureEnvMode_ = -1;                     // TextureEnvMode code, -1 = never set
    std::map<std::uint32_t, bool> capabilities_;  // StateKey -> requested state
    const void* indexPointer_ = nullptr;          // pending indices for drawIndexedTriangles
    GLenum indexType_ = 0;                        // GL type of one index; 0 = none/invalid
    int indexCount_ = 0;                          // number of indices (3 per triangle)
    bool issueCalls_ = true;                      // false while constructing without a context
};
