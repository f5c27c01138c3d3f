#pragma once

#include <cstdint>

// Codes passed to the device; each indexes a fixed translation table of the GL device.
enum MatrixMode : int { kModelView = 0, kProjection = 1 };
enum BlendFactor : int { kBlendOne = 0, kBlendOneMinusSrcAlpha = 1, kBlendSrcAlpha = 2 };
enum DataType : int { kFloat = 0, kDouble = 1, kInt = 2, kShort = 3, kUnsignedInt = 4 };
enum TexGenMode : int { kSphereMap = 0, kEyeLinear = 1, kObjectLinear = 2 };
enum TextureEnvMode : int { kEnvAdd = 0, kEnvModulate = 1, kEnvReplace = 2 };
// Keys of the capability record.
enum StateKey : std::uint32_t {
    kKeyLighting = 1,
    kKeyTexGen = 2,
    kKeyCulling = 4,
    kKeyDepthTest = 8,
    kKeySmoothShading = 16,
    kKeyNormalize = 32,
    kKeyBlending = 64,
};
// Filter codes for createTexture: combinations of these bits.
enum TextureFilter : int { kFilterNearest = 1, kFilterLinear = 2, kFilterMipmap = 4 };

// Codes of the direct GL calls used by mesh, particle and camera drawing.
// enableCap / disableCap: GL capabilities the capability record does not track.
enum Capability : int {
    kCapColorMaterial = 0,  // GL_COLOR_MATERIAL
    kCapBlend = 1,          // GL_BLEND (bypassing the record on purpose)
    kCapLight0 = 2,         // GL_LIGHT0
    kCapPointSprite = 3,    // GL_POINT_SPRITE_ARB
};
// materialfv / materialf: the parameter set on GL_FRONT_AND_BACK.
enum MaterialParam : int { kMatAmbient = 0, kMatDiffuse = 1, kMatSpecular = 2, kMatShininess = 3 };
// texEnvi: target and parameter; the value is a TextureEnvMode code for kTexEnvModeParam and
// 0 (GL_FALSE) or 1 (GL_TRUE) for kCoordReplaceParam.
enum TexEnvTarget : int { kTexEnvTarget = 0, kPointSpriteTarget = 1 };
enum TexEnvParam : int { kTexEnvModeParam = 0, kCoordReplaceParam = 1 };
// pointParameterfv: GL_POINT_DISTANCE_ATTENUATION_ARB (three floats).
enum PointParam : int { kPointDistanceAttenuation = 0 };
// begin: the primitive.
enum Primitive : int { kQuads = 0, kPoints = 1 };
// polygonMode: the faces and the fill.
enum PolygonFace : int { kFaceFrontAndBack = 0 };
enum PolygonFill : int { kPolygonFill = 0 };
// Codes of the live mode overlay's direct GL calls.
enum AttribMask : int { kAllAttribBits = 0 };              // pushAttrib
enum ClientAttribMask : int { kClientAllAttribBits = 0 };  // pushClientAttrib

// All drawing passes through the one device. Every operation is virtual so that tests can
// record the exact sequence of calls. Operations are listed in their interface order.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual int reservedSetup(int a, int b, int c) = 0;  // does nothing, returns 0
    virtual void reservedArgument(int a) = 0;             // does nothing
    // Packed RGBA: red in the lowest byte, alpha in the highest.
    virtual void setClearColor(std::uint32_t packed) = 0;
    virtual void setMatrixMode(int mode) = 0;  // MatrixMode; other codes: nothing
    virtual void loadIdentity() = 0;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    // Projection matrix: identity then gluPerspective; leaves the projection matrix selected.
    virtual void setPerspective(float fovDegrees, float aspect, float zNear, float zFar) = 0;
    // Projection matrix: identity then gluOrtho2D; leaves the projection matrix selected.
    virtual void setOrtho2D(float left, float right, float bottom, float top) = 0;
    virtual void reservedHook() = 0;
    virtual void translate(float x, float y, float z) = 0;
    virtual void rotate(float angleDegrees, float x, float y, float z) = 0;
    virtual void scale(float x, float y, float z) = 0;
    virtual void clearDepthBuffer() = 0;  // depth writes on, then clear depth
    virtual void clearColorBuffer() = 0;
    virtual void disableTexGen() = 0;
    virtual void enableTexGen(int mode) = 0;  // TexGenMode
    virtual void setTextureEnvMode(int mode) = 0;  // TextureEnvMode
    virtual void enableCulling() = 0;
    virtual void disableCulling() = 0;
    virtual void enableDepthTest() = 0;
    virtual void disableDepthTest() = 0;
    virtual void disableDepthWrite() = 0;
    virtual void enableDepthWrite() = 0;
    virtual void enableLighting() = 0;
    virtual void disableLighting() = 0;
    virtual void enableBlending() = 0;
    virtual void disableBlending() = 0;
    virtual void setSmoothShading() = 0;
    virtual void setFlatShading() = 0;
    virtual void enableNormalize() = 0;
    virtual void disableNormalize() = 0;
    virtual void setActiveTextureUnit(unsigned unit) = 0;  // 0..3; above 3: nothing
    // Creates and fills a 2D texture from RGBA bytes; returns its GL name. Stays bound.
    virtual unsigned createTexture(int width, int height, const void* pixels, int clamp,
                                   int filter) = 0;
    virtual void bindTexture(unsigned name) = 0;  // enables 2D texturing, then binds
    virtual void disableTexture(unsigned unit) = 0;
    virtual void setBlendFunc(int source, int destination) = 0;  // BlendFactor codes
    virtual void setVertexPointer(const void* pointer, int components, int type, int stride) = 0;
    virtual void setNormalPointer(const void* pointer, int components, int type, int stride) = 0;
    virtual void setTexCoordPointer(const void* pointer, int components, int type,
                                    int stride) = 0;
    virtual void setIndexPointer(const void* pointer, int count, int type) = 0;  // no GL call
    virtual void drawTriangles(int vertexCount) = 0;
    virtual void drawIndexedTriangles() = 0;  // count = number of indices
    virtual void reservedTail() = 0;

    // Direct GL calls (mesh, particle and camera drawing): each is the plain GL call of the
    // same name, with codes translated through fixed tables; none of them touches the
    // capability record. A code outside its table makes the call do nothing.
    virtual void enableCap(int cap) = 0;   // Capability
    virtual void disableCap(int cap) = 0;  // Capability
    virtual void blendFunc(int source, int destination) = 0;  // BlendFactor codes
    virtual void materialfv(int param, const float* values) = 0;  // 4 floats
    virtual void materialf(int param, float value) = 0;
    virtual void color3f(float r, float g, float b) = 0;
    virtual void color3fv(const float* rgb) = 0;
    virtual void texEnvi(int target, int param, int value) = 0;
    virtual void depthMask(bool on) = 0;
    virtual void pointSize(float size) = 0;
    // Through the ARB extension entry point; nothing when it was not loaded.
    virtual void pointParameterfv(int param, const float* values) = 0;
    virtual void begin(int primitive) = 0;  // Primitive
    virtual void end() = 0;
    virtual void vertex3f(float x, float y, float z) = 0;
    // gluLookAt on the current matrix.
    virtual void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                        float centerZ, float upX, float upY, float upZ) = 0;
    // Layer and bar drawing, and releasing textures.
    // Releases a name that createTexture returned; 0 and unknown names: nothing.
    virtual void deleteTexture(unsigned name) = 0;
    // Largest width or height a texture may have, in pixels (GL_MAX_TEXTURE_SIZE); 0 when
    // the device cannot tell (no context).
    virtual int maxTextureSize() = 0;
    // True for a device whose drawing reaches no picture (the frames a seek replays): an
    // effect may skip work whose only use is what the device draws.
    virtual bool drawsNothing() const = 0;
    virtual void color4f(float r, float g, float b, float a) = 0;
    virtual void polygonMode(int face, int mode) = 0;  // PolygonFace, PolygonFill
    virtual void texCoord2f(float s, float t) = 0;
    virtual void vertex2f(float x, float y) = 0;

    // ---- Direct GL calls: the live mode's overlay ------------------------------------------
    // Plain GL calls with no capability record, each the GL call of the same name without
    // the "gl" prefix. The overlay saves every server and client attribute, draws its text and
    // restores them, so the show's next frame starts from the state it left.
    virtual void pushAttrib(int mask) = 0;        // AttribMask code
    virtual void popAttrib() = 0;
    virtual void pushClientAttrib(int mask) = 0;  // ClientAttribMask code
    virtual void popClientAttrib() = 0;
    virtual void rasterPos2f(float x, float y) = 0;
};

// The process's one device; null until the entry sets it.
RenderDevice* currentDevice();
void setCurrentDevice(RenderDevice* device);
