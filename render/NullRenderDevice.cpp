/*
 * Gives every RenderDevice operation an empty body, so a call costs only its virtual dispatch and
 * changes nothing. The three operations that return a value, reservedSetup, createTexture and
 * maxTextureSize, all return 0, and callers must cope with those zeros. No member or global is
 * read or written, so the order and pairing of calls never matter here.
 */
#include "render/NullRenderDevice.h"

#include <cstdint>

int NullRenderDevice::reservedSetup(int, int, int) { return 0; }
// The argument is ignored, like every parameter in this file, which is why none is named.
void NullRenderDevice::reservedArgument(int) {}
void NullRenderDevice::setClearColor(std::uint32_t) {}
void NullRenderDevice::setMatrixMode(int) {}
void NullRenderDevice::loadIdentity() {}
// No matrix stack is kept, so pushMatrix and popMatrix need not pair up on this device and an
// unbalanced sequence goes unnoticed.
void NullRenderDevice::pushMatrix() {}
void NullRenderDevice::popMatrix() {}
void NullRenderDevice::setPerspective(float, float, float, float) {}
void NullRenderDevice::setOrtho2D(float, float, float, float) {}
void NullRenderDevice::reservedHook() {}
void NullRenderDevice::translate(float, float, float) {}
void NullRenderDevice::rotate(float, float, float, float) {}
void NullRenderDevice::scale(float, float, float) {}
void NullRenderDevice::clearDepthBuffer() {}
void NullRenderDevice::clearColorBuffer() {}
void NullRenderDevice::disableTexGen() {}
void NullRenderDevice::enableTexGen(int) {}
void NullRenderDevice::setTextureEnvMode(int) {}
void NullRenderDevice::enableCulling() {}
void NullRenderDevice::disableCulling() {}
void NullRenderDevice::enableDepthTest() {}
void NullRenderDevice::disableDepthTest() {}
void NullRenderDevice::disableDepthWrite() {}
void NullRenderDevice::enableDepthWrite() {}
void NullRenderDevice::enableLighting() {}
void NullRenderDevice::disableLighting() {}
void NullRenderDevice::enableBlending() {}
void NullRenderDevice::disableBlending() {}
void NullRenderDevice::setSmoothShading() {}
void NullRenderDevice::setFlatShading() {}
void NullRenderDevice::enableNormalize() {}
void NullRenderDevice::disableNormalize() {}
void NullRenderDevice::setActiveTextureUnit(unsigned) {}
// Returns 0 as the texture name. Texture::upload stores that 0, and Texture::release deletes only
// non-zero names, so a texture made during a replay never reaches deleteTexture.
unsigned NullRenderDevice::createTexture(int, int, const void*, int, int) { return 0; }
void NullRenderDevice::bindTexture(unsigned) {}
void NullRenderDevice::disableTexture(unsigned) {}
void NullRenderDevice::setBlendFunc(int, int) {}
// The pointer is never read, so the vertex, normal, texture-coordinate and index arrays handed
// over during a replay are not touched here.
void NullRenderDevice::setVertexPointer(const void*, int, int, int) {}
void NullRenderDevice::setNormalPointer(const void*, int, int, int) {}
void NullRenderDevice::setTexCoordPointer(const void*, int, int, int) {}
void NullRenderDevice::setIndexPointer(const void*, int, int) {}
// The vertex count is ignored, and no vertex arrays are read.
void NullRenderDevice::drawTriangles(int) {}
void NullRenderDevice::drawIndexedTriangles() {}
void NullRenderDevice::reservedTail() {}
void NullRenderDevice::enableCap(int) {}
void NullRenderDevice::disableCap(int) {}
void NullRenderDevice::blendFunc(int, int) {}
void NullRenderDevice::materialfv(int, const float*) {}
void NullRenderDevice::materialf(int, float) {}
void NullRenderDevice::color3f(float, float, float) {}
void NullRenderDevice::color3fv(const float*) {}
void NullRenderDevice::texEnvi(int, int, int) {}
void NullRenderDevice::depthMask(bool) {}
void NullRenderDevice::pointSize(float) {}
void NullRenderDevice::pointParameterfv(int, const float*) {}
// No begin/end nesting is tracked, so mismatched pairs are not detected here.
void NullRenderDevice::begin(int) {}
void NullRenderDevice::end() {}
void NullRenderDevice::vertex3f(float, float, float) {}
void NullRenderDevice::lookAt(float, float, float, float, float, float, float, float, float) {}
void NullRenderDevice::deleteTexture(unsigned) {}
// Returning 0 makes the `largest > 0` test in Texture::upload false, so no image is ever refused
// as too large while this device is current.
int NullRenderDevice::maxTextureSize() { return 0; }
void NullRenderDevice::color4f(float, float, float, float) {}
void NullRenderDevice::polygonMode(int, int) {}
void NullRenderDevice::texCoord2f(float, float) {}
void NullRenderDevice::vertex2f(float, float) {}
// pushAttrib and pushClientAttrib keep no saved state, so popAttrib and popClientAttrib have
// nothing to restore.
void NullRenderDevice::pushAttrib(int) {}
void NullRenderDevice::popAttrib() {}
void NullRenderDevice::pushClientAttrib(int) {}
void NullRenderDevice::popClientAttrib() {}
void NullRenderDevice::rasterPos2f(float, float) {}
