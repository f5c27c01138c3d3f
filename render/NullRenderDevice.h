/*
 * Declares the null device as a RenderDevice that overrides each operation of the interface, in
 * the interface's order. Since every base operation is pure virtual, leaving any one out would
 * make the class abstract and impossible to create. The class has no data members, so an instance
 * carries no state and can be made current through setCurrentDevice, or swapped out, without any
 * reset. Only drawsNothing has its body here; every other body lives in the .cpp file.
 */
#pragma once

#include "render/RenderDevice.h"

// A device that draws nothing: every operation returns at once (createTexture names
// nothing, 0; maxTextureSize cannot tell, 0). The live mode runs the frames before a seek's
// target on it, so every effect steps through its state as the show would, at no drawing
// cost.
class NullRenderDevice : public RenderDevice {
public:
    // The parameter names are kept for the reader; the definitions leave them unnamed and ignore
    // them.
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
    // Declared like the GL device's version, but this one creates nothing and returns the name 0.
    unsigned createTexture(int width, int height, const void* pixels, int clamp, int filter) override;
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
    void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX, float upY, float upZ) override;
    // Has nothing to delete, because createTexture never hands out a non-zero name.
    void deleteTexture(unsigned name) override;
    // The 0 returned here is the "cannot tell" answer the interface allows, so callers skip their
    // size checks.
    int maxTextureSize() override;
    // The only operation defined inline and the only one returning true. Effects test it to skip
    // work whose only use is what the device draws, so a seek can replay frames quickly while
    // effect state still advances.
    bool drawsNothing() const override { return true; }
    void color4f(float r, float g, float b, float a) override;
    void polygonMode(int face, int mode) override;
    void texCoord2f(float s, float t) override;
    void vertex2f(float x, float y) override;
    void pushAttrib(int mask) override;
    void popAttrib() override;
    void pushClientAttrib(int mask) override;
    void popClientAttrib() override;
    void rasterPos2f(float x, float y) override;
};
