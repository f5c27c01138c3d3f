#pragma once
// A RenderDevice for tests that draws nothing and records every call as one text line, in
// call order, so a test can check the exact sequence of device operations without a window
// or GL context. Install it with setCurrentDevice(&device) for code that uses currentDevice().
//
// Line format: the operation name, then its arguments in parentheses separated by commas,
// no blanks. Integers print in decimal, floats with "%g" (90 -> "90", 1.3333334 -> "1.33333",
// 0.6 -> "0.6"), the packed clear colour in hex ("setClearColor(0xff0000ff)"). Pointer
// arguments are left out of the line and kept in the fields below instead:
//
//     setOrtho2D(-1,1,-1,1)          setMatrixMode(0)          bindTexture(3)
//     createTexture(4,2,0,2)         (width, height, clamp, filter)
//     setVertexPointer(3,0,12)       (components, type, stride)
//     setIndexPointer(36,4)          (count, type)
//     drawTriangles(6)               drawIndexedTriangles()    loadIdentity()
//
// createTexture returns increasing names starting at 1 and keeps a copy of the pixels;
// deleteTexture is logged as "deleteTexture(3)". maxTextureSize is a query and is not logged:
// it returns maxTextureSizeValue (0, "cannot tell", unless a test sets it).
//
// The direct GL calls (the block at the end of RenderDevice) are logged in order with the
// device operations. A test that lists only an effect's device operations clears
// logDirectCalls; the names it then leaves out are those of kDirectCallNames.

#include "render/RenderDevice.h"

#include <cstdint>
#include <string>
#include <vector>

class RecordingDevice : public RenderDevice {
public:
    struct TextureRecord {
        unsigned name;                      // the name createTexture returned (1, 2, ...)
        int width;                          // pixels
        int height;                         // pixels
        int clamp;                          // clamp flag as passed
        int filter;                         // TextureFilter code as passed
        std::vector<std::uint8_t> pixels;   // copy of width*height*4 RGBA bytes (empty if null)
    };

    std::vector<std::string> calls;         // one line per call, oldest first
    std::vector<TextureRecord> textures;    // one per createTexture, in call order
    const void* vertexPointer = nullptr;    // latest pointer of each array operation
    const void* normalPointer = nullptr;
    const void* texCoordPointer = nullptr;
    const void* indexPointer = nullptr;
    bool logDirectCalls = true;             // false: leave the direct GL calls out
    int maxTextureSizeValue = 0;            // what maxTextureSize() answers

    void clear() { calls.clear(); }
    // Number of recorded lines that start with prefix (e.g. "bindTexture(").
    int count(const std::string& prefix) const;
    // Index of the first line equal to line at or after from; -1 when there is none.
    int find(const std::string& line, int from = 0) const;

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

    // Direct GL calls. Arrays print their values in place of the pointer:
    //     materialfv(1,1,0.501961,0,1)   (param, four values)
    //     color3fv(1,0.501961,0)         pointParameterfv(0,1,2,3)   (param, three values)
    //     depthMask(0)                   lookAt(0,0,-30,0,0,0,0,1,0)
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
    // Layer and bar drawing, and releasing textures:
    //     color4f(0.5,0.5,0.5,1)   polygonMode(0,0)   texCoord2f(0.25,0)   vertex2f(-1,1)
    void deleteTexture(unsigned name) override;
    int maxTextureSize() override;
    bool drawsNothing() const override { return false; }  // a query, not logged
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

    // Names of the direct GL calls (the block at the end of RenderDevice).
    static const char* const kDirectCallNames[];

private:
    void record(const char* format, ...) __attribute__((format(printf, 2, 3)));
    unsigned nextTexture_ = 1;
};
