#include "scene/ParticleCloud.h"

#include "render/Material.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

ParticleCloud::ParticleCloud(int count, float size)
    : SceneNode(Vec3(1, 1, 1)), count_(count > 0 ? count : 0), size_(size) {
    positions_.resize(count_);
    cornerPositions.resize(static_cast<std::size_t>(count_) * 6);
    cornerCoordinates.resize(static_cast<std::size_t>(count_) * 6);
}

void ParticleCloud::setPosition(int index, float x, float y, float z) {
    if (index < 0 || index >= count_) return;
    positions_[index].set(x, y, z);
}

void ParticleCloud::render(RenderDevice& device, float time) {
    const Material& material = material_ ? *material_ : Material::plain();

    // 1. The cloud's transform, not saved: what follows in the traversal inherits it.
    device.setMatrixMode(kModelView);
    applyTransform(device);

    // 2.-3. Additive, depth-tested, unlit, depth writes off, the first layer's texture.
    device.texEnvi(kTexEnvTarget, kTexEnvModeParam, kEnvModulate);
    device.setBlendFunc(kBlendOne, kBlendOne);
    device.enableBlending();
    device.disableCulling();
    device.enableDepthTest();
    device.depthMask(false);
    device.disableLighting();
    device.setActiveTextureUnit(0);
    const TextureLayer* layer = material.getLayer(0);
    if (layer && layer->texture) device.bindTexture(layer->texture->getTextureId());
    else device.disableTexture(0);  // nothing to bind: untextured points

    // 4.-6. Point sprites of twice the size, attenuated by distance.
    device.enableCap(kCapPointSprite);
    device.texEnvi(kPointSpriteTarget, kCoordReplaceParam, 1);
    device.pointSize(2 * size_);
    static const float kAttenuation[3] = {1, 2, 3};  // constant, linear, quadratic
    device.pointParameterfv(kPointDistanceAttenuation, kAttenuation);

    // 7. The diffuse colour as byte values: every nonzero component saturates.
    device.color3f(material.diffuse.r, material.diffuse.g, material.diffuse.b);

    // 8. The points.
    device.begin(kPoints);
    for (const Vec3& p : positions_) device.vertex3f(p.x, p.y, p.z);
    device.end();

    // 9. Sprites off; depth writes stay off and blending stays on.
    device.texEnvi(kPointSpriteTarget, kCoordReplaceParam, 0);
    device.disableCap(kCapPointSprite);
}
