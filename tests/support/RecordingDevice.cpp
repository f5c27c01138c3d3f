/*
 * Each device operation formats its name and arguments into one line through record, which appends
 * the line to calls unless logDirectCalls is false and the line's name is in kDirectCallNames.
 * Array setters also store their pointer in a public field, and createTexture keeps a
 * TextureRecord with a pixel copy under a name taken from a counter. count and find then let a
 * test search the lines by prefix or by exact text. maxTextureSize answers from a field and adds
 * no line.
 */
#include "tests/support/RecordingDevice.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// True when line is a call of one of the direct GL operations.
bool isDirectCall(const char* line) {
    // The name is the text up to the first '(', or the whole line when there is none. The length
    // check makes the match exact: for "color3f(1,0,0)" the length is 7, and "color3fv" does not
    // match on its first seven characters.
    const char* open = std::strchr(line, '(');
    const std::size_t length = open ? static_cast<std::size_t>(open - line) : std::strlen(line);
    for (const char* const* name = RecordingDevice::kDirectCallNames; *name; ++name)
        if (std::strlen(*name) == length && std::strncmp(*name, line, length) == 0) return true;
    return false;
}

}  // namespace

// The nullptr entry ends the table and stops isDirectCall's loop. deleteTexture and the device
// operations are not listed, so they stay logged when logDirectCalls is false.
const char* const RecordingDevice::kDirectCallNames[] = {
    "enableCap", "disableCap", "blendFunc", "materialfv", "materialf", "color3f", "color3fv",
    "texEnvi", "depthMask", "pointSize", "pointParameterfv", "begin", "end", "vertex3f", "lookAt",
    "color4f", "polygonMode", "texCoord2f", "vertex2f",
    "pushAttrib", "popAttrib", "pushClientAttrib", "popClientAttrib", "rasterPos2f", nullptr,
};

// vsnprintf cuts lines longer than 255 characters short. The filter runs on the formatted line, so
// only its name decides.
void RecordingDevice::record(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (!logDirectCalls && isDirectCall(line)) return;
    calls.emplace_back(line);
}

// A line shorter than prefix never matches, and an empty prefix counts every line.
int RecordingDevice::count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : calls)
        if (line.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

// A negative from starts at 0, and one at or past the end returns -1 at once. Lines must match in
// full.
int RecordingDevice::find(const std::string& line, int from) const {
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(calls.size()); ++i)
        if (calls[i] == line) return i;
    return -1;
}

// Always answers 0 after logging.
int RecordingDevice::reservedSetup(int a, int b, int c) {
    record("reservedSetup(%d,%d,%d)", a, b, c);
    return 0;
}
void RecordingDevice::reservedArgument(int a) { record("reservedArgument(%d)", a); }
// %08x pads to eight hex digits, so 0xff prints as 0x000000ff.
void RecordingDevice::setClearColor(std::uint32_t packed) {
    record("setClearColor(0x%08x)", static_cast<unsigned>(packed));
}
void RecordingDevice::setMatrixMode(int mode) { record("setMatrixMode(%d)", mode); }
void RecordingDevice::loadIdentity() { record("loadIdentity()"); }
void RecordingDevice::pushMatrix() { record("pushMatrix()"); }
void RecordingDevice::popMatrix() { record("popMatrix()"); }
void RecordingDevice::setPerspective(float fovDegrees, float aspect, float zNear, float zFar) {
    record("setPerspective(%g,%g,%g,%g)", fovDegrees, aspect, zNear, zFar);
}
void RecordingDevice::setOrtho2D(float left, float right, float bottom, float top) {
    record("setOrtho2D(%g,%g,%g,%g)", left, right, bottom, top);
}
void RecordingDevice::reservedHook() { record("reservedHook()"); }
void RecordingDevice::translate(float x, float y, float z) {
    record("translate(%g,%g,%g)", x, y, z);
}
void RecordingDevice::rotate(float angleDegrees, float x, float y, float z) {
    record("rotate(%g,%g,%g,%g)", angleDegrees, x, y, z);
}
void RecordingDevice::scale(float x, float y, float z) { record("scale(%g,%g,%g)", x, y, z); }
void RecordingDevice::clearDepthBuffer() { record("clearDepthBuffer()"); }
void RecordingDevice::clearColorBuffer() { record("clearColorBuffer()"); }
void RecordingDevice::disableTexGen() { record("disableTexGen()"); }
void RecordingDevice::enableTexGen(int mode) { record("enableTexGen(%d)", mode); }
void RecordingDevice::setTextureEnvMode(int mode) { record("setTextureEnvMode(%d)", mode); }
void RecordingDevice::enableCulling() { record("enableCulling()"); }
void RecordingDevice::disableCulling() { record("disableCulling()"); }
void RecordingDevice::enableDepthTest() { record("enableDepthTest()"); }
void RecordingDevice::disableDepthTest() { record("disableDepthTest()"); }
void RecordingDevice::disableDepthWrite() { record("disableDepthWrite()"); }
void RecordingDevice::enableDepthWrite() { record("enableDepthWrite()"); }
void RecordingDevice::enableLighting() { record("enableLighting()"); }
void RecordingDevice::disableLighting() { record("disableLighting()"); }
void RecordingDevice::enableBlending() { record("enableBlending()"); }
void RecordingDevice::disableBlending() { record("disableBlending()"); }
void RecordingDevice::setSmoothShading() { record("setSmoothShading()"); }
void RecordingDevice::setFlatShading() { record("setFlatShading()"); }
void RecordingDevice::enableNormalize() { record("enableNormalize()"); }
void RecordingDevice::disableNormalize() { record("disableNormalize()"); }
void RecordingDevice::setActiveTextureUnit(unsigned unit) {
    record("setActiveTextureUnit(%u)", unit);
}

// The pointer is left out of the line. Pixels are copied only when the pointer is non-null and
// both sizes are positive, and the copy reads width*height*4 bytes, so the buffer must hold that
// many.
unsigned RecordingDevice::createTexture(int width, int height, const void* pixels, int clamp,
                                        int filter) {
    record("createTexture(%d,%d,%d,%d)", width, height, clamp, filter);
    // Names come from nextTexture_ before the increment: 1 for the first call, 2 for the next.
    // They are not reused after deleteTexture, which only logs.
    TextureRecord texture{nextTexture_++, width, height, clamp, filter, {}};
    if (pixels && width > 0 && height > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(pixels);
        // Widening width to size_t first makes the whole product size_t, so large sizes do not
        // overflow int.
        texture.pixels.assign(bytes, bytes + static_cast<std::size_t>(width) * height * 4);
    }
    textures.push_back(std::move(texture));
    // The name is read back from the vector because texture has been moved from.
    return textures.back().name;
}

void RecordingDevice::bindTexture(unsigned name) { record("bindTexture(%u)", name); }
void RecordingDevice::disableTexture(unsigned unit) { record("disableTexture(%u)", unit); }
void RecordingDevice::setBlendFunc(int source, int destination) {
    record("setBlendFunc(%d,%d)", source, destination);
}
void RecordingDevice::setVertexPointer(const void* pointer, int components, int type,
                                       int stride) {
    // Only the latest pointer is kept; each call overwrites the field.
    vertexPointer = pointer;
    record("setVertexPointer(%d,%d,%d)", components, type, stride);
}
void RecordingDevice::setNormalPointer(const void* pointer, int components, int type,
                                       int stride) {
    normalPointer = pointer;
    record("setNormalPointer(%d,%d,%d)", components, type, stride);
}
void RecordingDevice::setTexCoordPointer(const void* pointer, int components, int type,
                                         int stride) {
    texCoordPointer = pointer;
    record("setTexCoordPointer(%d,%d,%d)", components, type, stride);
}
void RecordingDevice::setIndexPointer(const void* pointer, int count, int type) {
    indexPointer = pointer;
    record("setIndexPointer(%d,%d)", count, type);
}
void RecordingDevice::drawTriangles(int vertexCount) { record("drawTriangles(%d)", vertexCount); }
void RecordingDevice::drawIndexedTriangles() { record("drawIndexedTriangles()"); }
void RecordingDevice::reservedTail() { record("reservedTail()"); }

// Direct GL calls.
void RecordingDevice::enableCap(int cap) { record("enableCap(%d)", cap); }
void RecordingDevice::disableCap(int cap) { record("disableCap(%d)", cap); }
void RecordingDevice::blendFunc(int source, int destination) {
    record("blendFunc(%d,%d)", source, destination);
}
void RecordingDevice::materialfv(int param, const float* v) {
    // With a null array only param is logged. Otherwise four values are read, so the array must
    // hold at least four.
    if (!v) return record("materialfv(%d)", param);
    record("materialfv(%d,%g,%g,%g,%g)", param, v[0], v[1], v[2], v[3]);
}
void RecordingDevice::materialf(int param, float value) {
    record("materialf(%d,%g)", param, value);
}
void RecordingDevice::color3f(float r, float g, float b) { record("color3f(%g,%g,%g)", r, g, b); }
void RecordingDevice::color3fv(const float* v) {
    // A null array logs empty parentheses; otherwise three values are read.
    if (!v) return record("color3fv()");
    record("color3fv(%g,%g,%g)", v[0], v[1], v[2]);
}
void RecordingDevice::texEnvi(int target, int param, int value) {
    record("texEnvi(%d,%d,%d)", target, param, value);
}
// The flag prints as 1 or 0.
void RecordingDevice::depthMask(bool on) { record("depthMask(%d)", on ? 1 : 0); }
void RecordingDevice::pointSize(float size) { record("pointSize(%g)", size); }
void RecordingDevice::pointParameterfv(int param, const float* v) {
    // Reads three values, not four as materialfv does.
    if (!v) return record("pointParameterfv(%d)", param);
    record("pointParameterfv(%d,%g,%g,%g)", param, v[0], v[1], v[2]);
}
void RecordingDevice::begin(int primitive) { record("begin(%d)", primitive); }
void RecordingDevice::end() { record("end()"); }
void RecordingDevice::vertex3f(float x, float y, float z) { record("vertex3f(%g,%g,%g)", x, y, z); }
void RecordingDevice::lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                             float centerZ, float upX, float upY, float upZ) {
    record("lookAt(%g,%g,%g,%g,%g,%g,%g,%g,%g)", eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX,
           upY, upZ);
}

// Layer and bar drawing, and releasing textures.
void RecordingDevice::deleteTexture(unsigned name) { record("deleteTexture(%u)", name); }
// Not recorded: returns the field a test sets, 0 by default.
int RecordingDevice::maxTextureSize() { return maxTextureSizeValue; }
// color4f, polygonMode, texCoord2f and vertex2f are listed in kDirectCallNames, so they drop out
// when logDirectCalls is false; deleteTexture above does not.
void RecordingDevice::color4f(float r, float g, float b, float a) {
    record("color4f(%g,%g,%g,%g)", r, g, b, a);
}
void RecordingDevice::polygonMode(int face, int mode) { record("polygonMode(%d,%d)", face, mode); }
void RecordingDevice::texCoord2f(float s, float t) { record("texCoord2f(%g,%g)", s, t); }
void RecordingDevice::vertex2f(float x, float y) { record("vertex2f(%g,%g)", x, y); }

// Direct GL calls: the live mode's overlay.
void RecordingDevice::pushAttrib(int mask) { record("pushAttrib(%d)", mask); }
void RecordingDevice::popAttrib() { record("popAttrib()"); }
void RecordingDevice::pushClientAttrib(int mask) { record("pushClientAttrib(%d)", mask); }
void RecordingDevice::popClientAttrib() { record("popClientAttrib()"); }
// Like the other overlay calls, this line is dropped when logDirectCalls is false, because its
// name is in kDirectCallNames.
void RecordingDevice::rasterPos2f(float x, float y) { record("rasterPos2f(%g,%g)", x, y); }
