/*
 * Implements the render device on fixed-function OpenGL and GLU. Most operations turn small
 * integer codes into GL constants through the tables below and issue one or a few GL calls. A code
 * outside its table turns the operation into a no-op. The seven switches for lighting, texture
 * generation, culling, depth test, shading, normalize and blending also write the capability
 * record, and the constructor creates one entry for each key. Indices are held between
 * setIndexPointer and drawIndexedTriangles, while vertex, normal and texture-coordinate arrays go
 * straight to GL. Apart from the constructor and maxTextureSize, the calls assume a current
 * context.
 */
#include "render/GLRenderDevice.h"

#include "framework/Output.h"
#include "math/Color.h"
#include "render/GlExtensions.h"

#include <GL/glu.h>

#include <cstddef>

namespace {

// Translation tables, indexed by the interface codes.
const GLenum kMatrixModes[] = {GL_MODELVIEW, GL_PROJECTION};
// A table position is the interface code, so inserting or reordering entries changes what each
// caller's code means. kBlendFactors is shared by setBlendFunc and blendFunc, and kTextureEnvModes
// by setTextureEnvMode and texEnvi.
const GLenum kBlendFactors[] = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA};
const GLenum kDataTypes[] = {GL_FLOAT, GL_DOUBLE, GL_INT, GL_SHORT, GL_UNSIGNED_INT};
const GLenum kTexGenModes[] = {GL_SPHERE_MAP, GL_EYE_LINEAR, GL_OBJECT_LINEAR};
const GLenum kTextureEnvModes[] = {GL_ADD, GL_MODULATE, GL_REPLACE};

// Looks code up in table; false (and *out untouched) when the code is outside it.
template <std::size_t N>
bool lookUp(const GLenum (&table)[N], int code, GLenum* out) {
    // The negative test runs first, so the size_t cast only sees non-negative codes. With
    // kMatrixModes, code 1 gives GL_PROJECTION and code 2 returns false.
    if (code < 0 || static_cast<std::size_t>(code) >= N) return false;
    *out = table[code];
    return true;
}

// Byte to float as the drawing code does everywhere: times 1/255 in single precision.
constexpr float kByteToFloat = Color::kByteToFloat;

}  // namespace

GLRenderDevice::GLRenderDevice() {
    // Before the window exists no context is current; the calls are then dropped (the state
    // they set is the default of a fresh context anyway) but the record is still written.
    issueCalls_ = glGetString(GL_VERSION) != nullptr;
    // With no context the first lookup already fails, so pointers that were never loaded stay null
    // and setActiveTextureUnit selects nothing.
    loadGlExtensions();
    switchCapability(kKeyLighting, GL_LIGHTING, false);
    switchTexGen(false);
    switchCapability(kKeyCulling, GL_CULL_FACE, false);
    switchCapability(kKeyDepthTest, GL_DEPTH_TEST, false);
    capabilities_[kKeySmoothShading] = true;  // recorded only: smooth is the GL default
    switchCapability(kKeyNormalize, GL_NORMALIZE, false);
    switchCapability(kKeyBlending, GL_BLEND, false);
    // From here on every switch issues its GL call; only construction may skip them.
    issueCalls_ = true;
}

void GLRenderDevice::switchCapability(std::uint32_t key, GLenum capability, bool on) {
    if (issueCalls_) {
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }
    // The record is written even when the GL call was dropped, so it holds requests rather than
    // confirmed GL state.
    capabilities_[key] = on;
}

void GLRenderDevice::switchTexGen(bool on) {
    if (issueCalls_) {
        if (on) {
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
        } else {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
    }
    capabilities_[kKeyTexGen] = on;
}

// These interface slots have no GL work here: they do nothing, and reservedSetup always reports 0.
int GLRenderDevice::reservedSetup(int, int, int) { return 0; }
void GLRenderDevice::reservedArgument(int) {}
void GLRenderDevice::reservedHook() {}
void GLRenderDevice::reservedTail() {}

void GLRenderDevice::setClearColor(std::uint32_t packed) {
    // The low byte becomes red, then green, blue and alpha. For example, 0x80FF0000 gives red 0,
    // green 0, blue 1.0 and alpha 128/255, about 0.502.
    const float red = static_cast<float>(packed & 0xFFu) * kByteToFloat;
    const float green = static_cast<float>((packed >> 8) & 0xFFu) * kByteToFloat;
    const float blue = static_cast<float>((packed >> 16) & 0xFFu) * kByteToFloat;
    const float alpha = static_cast<float>((packed >> 24) & 0xFFu) * kByteToFloat;
    glClearColor(red, green, blue, alpha);
}

void GLRenderDevice::setMatrixMode(int mode) {
    GLenum glMode;
    // Code 0 selects GL_MODELVIEW and 1 selects GL_PROJECTION; any other code keeps the current
    // mode.
    if (lookUp(kMatrixModes, mode, &glMode)) glMatrixMode(glMode);
}

void GLRenderDevice::loadIdentity() { glLoadIdentity(); }
void GLRenderDevice::pushMatrix() { glPushMatrix(); }
void GLRenderDevice::popMatrix() { glPopMatrix(); }

// Replaces the projection matrix instead of multiplying it, and leaves GL in projection mode.
// Model-view mode (code 0) must be selected again before translate, rotate or scale.
void GLRenderDevice::setPerspective(float fovDegrees, float aspect, float zNear, float zFar) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovDegrees, aspect, zNear, zFar);
}

// Same pattern as setPerspective, with a 2D orthographic projection whose near and far planes GLU
// fixes at -1 and 1.
void GLRenderDevice::setOrtho2D(float left, float right, float bottom, float top) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(left, right, bottom, top);
}

void GLRenderDevice::translate(float x, float y, float z) { glTranslatef(x, y, z); }
void GLRenderDevice::rotate(float angleDegrees, float x, float y, float z) {
    glRotatef(angleDegrees, x, y, z);
}
void GLRenderDevice::scale(float x, float y, float z) { glScalef(x, y, z); }

// Depth clears obey the depth write mask, so the mask is forced on first; after disableDepthWrite
// the clear would otherwise leave the buffer as it was. Depth writing stays on afterwards.
void GLRenderDevice::clearDepthBuffer() {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GLRenderDevice::clearColorBuffer() { glClear(GL_COLOR_BUFFER_BIT); }

void GLRenderDevice::disableTexGen() { switchTexGen(false); }

void GLRenderDevice::enableTexGen(int mode) {
    GLenum glMode;
    // An unknown mode returns before any GL call, so generation is neither configured nor enabled
    // and the record keeps its value.
    if (!lookUp(kTexGenModes, mode, &glMode)) return;
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, static_cast<GLint>(glMode));
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, static_cast<GLint>(glMode));
    switchTexGen(true);
}

void GLRenderDevice::setTextureEnvMode(int mode) {
    GLenum glMode;
    if (!lookUp(kTextureEnvModes, mode, &glMode)) return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(glMode));
    // Recorded only after the GL call; a rejected code keeps the previous value, or -1 if there
    // was none.
    textureEnvMode_ = mode;
}

void GLRenderDevice::enableCulling() { switchCapability(kKeyCulling, GL_CULL_FACE, true); }
void GLRenderDevice::disableCulling() { switchCapability(kKeyCulling, GL_CULL_FACE, false); }
void GLRenderDevice::enableDepthTest() { switchCapability(kKeyDepthTest, GL_DEPTH_TEST, true); }
void GLRenderDevice::disableDepthTest() {
    switchCapability(kKeyDepthTest, GL_DEPTH_TEST, false);
}
void GLRenderDevice::disableDepthWrite() { glDepthMask(GL_FALSE); }
void GLRenderDevice::enableDepthWrite() { glDepthMask(GL_TRUE); }
void GLRenderDevice::enableLighting() { switchCapability(kKeyLighting, GL_LIGHTING, true); }
void GLRenderDevice::disableLighting() { switchCapability(kKeyLighting, GL_LIGHTING, false); }
void GLRenderDevice::enableBlending() { switchCapability(kKeyBlending, GL_BLEND, true); }
void GLRenderDevice::disableBlending() { switchCapability(kKeyBlending, GL_BLEND, false); }

void GLRenderDevice::setSmoothShading() {
    glShadeModel(GL_SMOOTH);
    capabilities_[kKeySmoothShading] = true;
}

void GLRenderDevice::setFlatShading() {
    glShadeModel(GL_FLAT);
    capabilities_[kKeySmoothShading] = false;
}

void GLRenderDevice::enableNormalize() { switchCapability(kKeyNormalize, GL_NORMALIZE, true); }
void GLRenderDevice::disableNormalize() {
    switchCapability(kKeyNormalize, GL_NORMALIZE, false);
}

void GLRenderDevice::setActiveTextureUnit(unsigned unit) {
    // Units 0 to 3 are accepted; 4 or more is ignored and the current unit stays selected.
    if (unit > 3) return;
    // Without the multitexture entry points there is only unit 0: nothing to select.
    if (glext::glActiveTextureARB) glext::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    // The client unit is switched as well, so later texture-coordinate pointers attach to the same
    // unit as texture binds.
    if (glext::glClientActiveTextureARB) glext::glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
}

unsigned GLRenderDevice::createTexture(int width, int height, const void* pixels, int clamp,
                                       int filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);

    // These defaults apply to every filter code not matched below: linear magnification and
    // trilinear minification.
    GLint magFilter = GL_LINEAR;
    GLint minFilter = GL_LINEAR_MIPMAP_LINEAR;
    // For example, kFilterNearest | kFilterMipmap gives nearest magnification and
    // GL_NEAREST_MIPMAP_LINEAR minification, which blends between the two nearest mip levels.
    if (filter == kFilterNearest) {
        magFilter = GL_NEAREST;
        minFilter = GL_NEAREST;
    } else if (filter == kFilterLinear) {
        minFilter = GL_LINEAR;
    } else if (filter == (kFilterNearest | kFilterMipmap)) {
        magFilter = GL_NEAREST;
        minFilter = GL_NEAREST_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);

    // Any non-zero clamp value selects GL_CLAMP for both S and T.
    const GLint wrap = clamp != 0 ? GL_CLAMP : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    // Sets the environment of the active texture unit, not of this texture, and textureEnvMode()
    // does not see the change.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    if (filter & kFilterMipmap) {
        Output::trace("building 2d\tmipmaps...\n");
    }
    // Mipmaps are built only when pixels exist; with the mipmap bit and null pixels only level 0
    // is allocated.
    if ((filter & kFilterMipmap) && pixels) {
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                          pixels);
    } else {
        // GLU would read through a null pixel pointer; GL only allocates the level then.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    }
    // The new texture is returned still bound to GL_TEXTURE_2D on the active unit.
    return name;
}

void GLRenderDevice::bindTexture(unsigned name) {
    // Enables 2D texturing on the active unit at every bind, so the next bind undoes an earlier
    // disableTexture.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
}

void GLRenderDevice::disableTexture(unsigned unit) {
    // Changes the active unit as a side effect and does not restore it. For a unit above 3 the
    // selection is skipped, and whichever unit is active gets disabled.
    setActiveTextureUnit(unit);
    glDisable(GL_TEXTURE_2D);
}

void GLRenderDevice::setBlendFunc(int source, int destination) {
    GLenum glSource, glDestination;
    // Both codes must be valid; one bad code skips the call and keeps the previous blend function.
    if (!lookUp(kBlendFactors, source, &glSource) ||
        !lookUp(kBlendFactors, destination, &glDestination))
        return;
    glBlendFunc(glSource, glDestination);
}

void GLRenderDevice::setVertexPointer(const void* pointer, int components, int type,
                                      int stride) {
    GLenum glType;
    if (!lookUp(kDataTypes, type, &glType)) return;
    // The array is enabled only once the type is accepted, and it stays enabled for later draws.
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(components, glType, stride, pointer);
}

// The components argument is ignored because GL normals always have three components.
void GLRenderDevice::setNormalPointer(const void* pointer, int, int type, int stride) {
    GLenum glType;
    if (!lookUp(kDataTypes, type, &glType)) return;
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(glType, stride, pointer);
}

void GLRenderDevice::setTexCoordPointer(const void* pointer, int components, int type,
                                        int stride) {
    GLenum glType;
    if (!lookUp(kDataTypes, type, &glType)) return;
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(components, glType, stride, pointer);
}

void GLRenderDevice::setIndexPointer(const void* pointer, int count, int type) {
    // Only the pointer is kept, not the indices, so the caller's array must stay alive until
    // drawIndexedTriangles.
    indexPointer_ = pointer;
    indexCount_ = count;
    // Reset before the lookup because lookUp leaves its output untouched on failure. Without the
    // reset, a bad type would keep the previous call's type paired with the new pointer.
    indexType_ = 0;
    lookUp(kDataTypes, type, &indexType_);
}

// Draws vertexCount vertices starting at element 0 of each enabled array; 9 vertices give 3
// triangles.
void GLRenderDevice::drawTriangles(int vertexCount) { glDrawArrays(GL_TRIANGLES, 0, vertexCount); }

void GLRenderDevice::drawIndexedTriangles() {
    // Nothing pending (or an unusable index array): drawing would read through a null
    // pointer, so draw nothing.
    if (!indexPointer_ || indexCount_ <= 0 || indexType_ == 0) return;
    // indexCount_ counts indices, not triangles: 12 indices draw 4 triangles.
    glDrawElements(GL_TRIANGLES, indexCount_, indexType_, indexPointer_);
}

// ---- Direct GL calls (mesh, particle and camera drawing) ----------------------------------
// Plain GL calls: none of them reads or writes the capability record.

namespace {
const GLenum kCapabilities[] = {GL_COLOR_MATERIAL, GL_BLEND, GL_LIGHT0, GL_POINT_SPRITE_ARB};
const GLenum kMaterialParams[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_SHININESS};
const GLenum kTexEnvTargets[] = {GL_TEXTURE_ENV, GL_POINT_SPRITE_ARB};
const GLenum kTexEnvParams[] = {GL_TEXTURE_ENV_MODE, GL_COORD_REPLACE_ARB};
const GLenum kPointParams[] = {GL_POINT_DISTANCE_ATTENUATION_ARB};
const GLenum kPrimitives[] = {GL_QUADS, GL_POINTS};
}  // namespace

void GLRenderDevice::enableCap(int cap) {
    GLenum glCap;
    if (lookUp(kCapabilities, cap, &glCap)) glEnable(glCap);
}

void GLRenderDevice::disableCap(int cap) {
    GLenum glCap;
    if (lookUp(kCapabilities, cap, &glCap)) glDisable(glCap);
}

void GLRenderDevice::blendFunc(int source, int destination) {
    GLenum glSource, glDestination;
    if (!lookUp(kBlendFactors, source, &glSource) ||
        !lookUp(kBlendFactors, destination, &glDestination))
        return;
    glBlendFunc(glSource, glDestination);
}

void GLRenderDevice::materialfv(int param, const float* values) {
    GLenum glParam;
    // A null array or an unknown parameter skips the call. The value always goes to both front and
    // back faces.
    if (!values || !lookUp(kMaterialParams, param, &glParam)) return;
    glMaterialfv(GL_FRONT_AND_BACK, glParam, values);
}

void GLRenderDevice::materialf(int param, float value) {
    GLenum glParam;
    if (lookUp(kMaterialParams, param, &glParam)) glMaterialf(GL_FRONT_AND_BACK, glParam, value);
}

void GLRenderDevice::color3f(float r, float g, float b) { glColor3f(r, g, b); }

void GLRenderDevice::color3fv(const float* rgb) {
    if (rgb) glColor3fv(rgb);
}

void GLRenderDevice::texEnvi(int target, int param, int value) {
    GLenum glTarget, glParam;
    if (!lookUp(kTexEnvTargets, target, &glTarget) || !lookUp(kTexEnvParams, param, &glParam))
        return;
    GLint glValue;
    // Only the mode parameter translates its value through the texture-environment table, so value
    // 1 becomes GL_MODULATE. Any other parameter treats the value as a boolean, so 5 becomes
    // GL_TRUE. textureEnvMode() sees neither case.
    if (param == kTexEnvModeParam) {
        GLenum mode;
        if (!lookUp(kTextureEnvModes, value, &mode)) return;
        glValue = static_cast<GLint>(mode);
    } else {
        glValue = value ? GL_TRUE : GL_FALSE;
    }
    glTexEnvi(glTarget, glParam, glValue);
}

void GLRenderDevice::depthMask(bool on) { glDepthMask(on ? GL_TRUE : GL_FALSE); }

void GLRenderDevice::pointSize(float size) { glPointSize(size); }

void GLRenderDevice::pointParameterfv(int param, const float* values) {
    GLenum glParam;
    if (!values || !lookUp(kPointParams, param, &glParam)) return;
    // Skipped when the point-parameters entry point was not loaded.
    if (glext::glPointParameterfvARB) glext::glPointParameterfvARB(glParam, values);
}

void GLRenderDevice::begin(int primitive) {
    GLenum glPrimitive;
    // An unknown primitive code issues no glBegin.
    if (lookUp(kPrimitives, primitive, &glPrimitive)) glBegin(glPrimitive);
}

void GLRenderDevice::end() { glEnd(); }

void GLRenderDevice::vertex3f(float x, float y, float z) { glVertex3f(x, y, z); }

void GLRenderDevice::lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                            float centerZ, float upX, float upY, float upZ) {
    // Multiplies the current matrix instead of replacing it, so a plain camera needs model-view
    // mode and an identity matrix beforehand.
    gluLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
}

// Layer and bar drawing, and releasing textures.

namespace {
// These are one-entry tables: only face code 0 and fill code 0 are accepted, and anything else
// does nothing.
const GLenum kPolygonFaces[] = {GL_FRONT_AND_BACK};
const GLenum kPolygonFills[] = {GL_FILL};
}  // namespace

void GLRenderDevice::deleteTexture(unsigned name) {
    // Name 0 is the default texture and is never passed to GL.
    if (name == 0) return;
    const GLuint glName = name;
    glDeleteTextures(1, &glName);
}

int GLRenderDevice::maxTextureSize() {
    if (glGetString(GL_VERSION) == nullptr) return 0;  // no context: cannot tell
    GLint size = 0;
    // With a context, this is the driver's limit on texture width and height, in texels.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

void GLRenderDevice::color4f(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

void GLRenderDevice::polygonMode(int face, int mode) {
    GLenum glFace, glMode;
    if (lookUp(kPolygonFaces, face, &glFace) && lookUp(kPolygonFills, mode, &glMode))
        glPolygonMode(glFace, glMode);
}

void GLRenderDevice::texCoord2f(float s, float t) { glTexCoord2f(s, t); }
void GLRenderDevice::vertex2f(float x, float y) { glVertex2f(x, y); }

// ---- Direct GL calls: the live mode's overlay ----

void GLRenderDevice::pushAttrib(int mask) {
    // Only the all-bits mask code is understood, here and in pushClientAttrib; any other code
    // pushes nothing.
    if (mask == kAllAttribBits) glPushAttrib(GL_ALL_ATTRIB_BITS);
}
void GLRenderDevice::popAttrib() { glPopAttrib(); }
void GLRenderDevice::pushClientAttrib(int mask) {
    if (mask == kClientAllAttribBits) glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
}
void GLRenderDevice::popClientAttrib() { glPopClientAttrib(); }
void GLRenderDevice::rasterPos2f(float x, float y) { glRasterPos2f(x, y); }
