#include "render/Material.h"

#include <cmath>
#include <vector>

#include "math/Vec2.h"
#include "render/Mesh.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

float clampExponent(float exponent) {
    if (std::isnan(exponent)) return Material::kDefaultExponent;
    if (exponent < Material::kMinExponent) return Material::kMinExponent;
    if (exponent > Material::kMaxExponent) return Material::kMaxExponent;
    return exponent;
}

// Zero texture coordinates for meshes whose own are missing or too short. Grows only when a
// larger such mesh is drawn for the first time, so steady frames never allocate.
const Vec2* zeroCoordinates(int count) {
    static std::vector<Vec2> zeros;
    if (static_cast<int>(zeros.size()) < count) zeros.resize(count);
    return zeros.data();
}

}  // namespace

const Material& Material::plain() {
    static const Material material = [] {
        Material m;
        m.flags = kMaterialLit | kMaterialSmooth;
        m.ambient.set(51, 51, 51);
        m.diffuse.set(204, 204, 204);
        m.name = "";
        return m;
    }();
    return material;
}

void Material::setExponent(float value) {
    exponent = clampExponent(value);
    exponentSet = true;
}

TextureLayer* Material::addLayer(Texture* texture, int blend, int environment) {
    layers.push_back(std::make_unique<TextureLayer>(texture, blend, environment));
    return layers.back().get();
}

bool Material::hasMappedLayer() const {
    for (const auto& layer : layers)
        if (layer->environment == 0) return true;
    return false;
}

void drawMesh(RenderDevice& device, Mesh& mesh, const Material& material,
              const Vec2* textureCoordinates, int textureCoordinateCount) {
    // 1. Blending off behind the capability record's back; normals renormalised by GL.
    device.disableCap(kCapBlend);
    device.enableNormalize();

    // 2. A deforming mesh gets fresh normals.
    if (mesh.isDynamic()) mesh.updateNormals();

    // 3. Texture layers, layer i on unit i.
    const int layerCount = material.getLayerCount();
    if (layerCount > 0) {
        const int vertexCount = mesh.getVertexCount();
        const Vec2* coordinates = textureCoordinates;
        if (!coordinates || textureCoordinateCount < vertexCount)
            coordinates = zeroCoordinates(vertexCount);
        for (int i = 0; i < layerCount; ++i) {
            const TextureLayer& layer = *material.layers[i];
            device.setActiveTextureUnit(static_cast<unsigned>(i));
            device.bindTexture(layer.texture ? layer.texture->getTextureId() : 0);
            device.setTexCoordPointer(coordinates, 2, kFloat, 0);
            device.enableBlending();
            device.blendFunc(kBlendOne, kBlendOne);
            if (layer.environment == 1) device.enableTexGen(kSphereMap);
            switch (layer.blend) {
                case kLayerAdditive: device.setTextureEnvMode(kEnvAdd); break;
                case kLayerReplacing: device.setTextureEnvMode(kEnvReplace); break;
                case kLayerModulating: device.setTextureEnvMode(kEnvModulate); break;
                default: break;
            }
        }
    } else {
        device.disableTexture(0);
        device.disableTexture(1);
    }

    // 4. Transparency: additive, depth-tested but not written, both faces.
    if (material.flags & kMaterialTransparent) {
        device.disableCulling();
        device.enableDepthTest();
        device.disableDepthWrite();
        device.enableBlending();
        device.setBlendFunc(kBlendOne, kBlendOne);
    } else {
        device.enableDepthTest();
        device.enableDepthWrite();
        device.enableCulling();
        device.disableBlending();
    }

    // 5. Lighting with GL_LIGHT0 at its defaults, or the flat diffuse colour.
    if (material.flags & kMaterialLit) {
        if (material.flags & kMaterialSmooth) device.setSmoothShading();
        else device.setFlatShading();
        device.enableCap(kCapLight0);
        device.enableLighting();
        device.disableCap(kCapColorMaterial);
        const float ambient[4] = {material.ambient.red(), material.ambient.green(),
                                  material.ambient.blue(), 1.0f};
        const float diffuse[4] = {material.diffuse.red(), material.diffuse.green(),
                                  material.diffuse.blue(), 1.0f};
        const float specular[4] = {material.specular.red(), material.specular.green(),
                                   material.specular.blue(), 1.0f};
        device.materialfv(kMatAmbient, ambient);
        device.materialfv(kMatDiffuse, diffuse);
        device.materialfv(kMatSpecular, specular);
        device.materialf(kMatShininess, clampExponent(material.exponent));
    } else {
        device.disableCap(kCapColorMaterial);
        const float colour[3] = {material.diffuse.red(), material.diffuse.green(),
                                 material.diffuse.blue()};
        device.color3fv(colour);
        device.disableLighting();
    }

    // 6. The geometry as indexed triangles. Indices are kept inside the mesh by setPolygon;
    // a mesh without vertices has nothing they could name, so it draws nothing.
    device.setVertexPointer(mesh.getVertices(), 3, kFloat, 0);
    device.setNormalPointer(mesh.getVertexNormals(), 3, kFloat, 0);
    const int indexCount = mesh.getVertexCount() > 0 ? mesh.getPolygonCount() * 3 : 0;
    device.setIndexPointer(mesh.getPolygons(), indexCount, kUnsignedInt);
    device.drawIndexedTriangles();

    // 7. Texture generation and texturing off on units 0 and 1.
    for (unsigned unit = 0; unit < 2; ++unit) {
        device.setActiveTextureUnit(unit);
        device.disableTexGen();
        device.disableTexture(unit);
    }
}
