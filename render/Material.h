#pragma once

#include <memory>
#include <string>
#include <vector>

#include "math/Color.h"
#include "render/TextureLayer.h"

class Texture;

// Material flag values (summed into Material::flags).
enum MaterialFlag : int { kMaterialTransparent = 1, kMaterialSmooth = 2, kMaterialLit = 4 };

// How a mesh looks: lighting colours, shininess, the lit/smooth/transparent switches and an
// ordered list of texture layers (layer i on texture unit i).
class Material {
public:
    // OpenGL accepts shininess 0..128 only.
    static constexpr float kMinExponent = 0.0f;
    static constexpr float kMaxExponent = 128.0f;
    // The shininess of a material that was never given one.
    static constexpr float kDefaultExponent = 20.0f;

    // The plain material drawn where none is given: lit, smooth, ambient 51 51 51, diffuse
    // 204 204 204, no specular, no layers (OpenGL's own default material).
    static const Material& plain();

    void setName(const std::string& name) { this->name = name; }
    const std::string& getName() const { return name; }
    // Clamped to kMinExponent..kMaxExponent; a NaN becomes kDefaultExponent.
    void setExponent(float exponent);
    float getExponent() const { return exponent; }
    bool hasExponent() const { return exponentSet; }
    // Appends a layer (owned by the material) and returns it.
    TextureLayer* addLayer(Texture* texture, int blend, int environment);
    int getLayerCount() const { return static_cast<int>(layers.size()); }
    TextureLayer* getLayer(int i) const {
        return i >= 0 && i < getLayerCount() ? layers[i].get() : nullptr;
    }
    // True when some layer takes its coordinates from the mesh (environment 0).
    bool hasMappedLayer() const;

    std::vector<std::unique_ptr<TextureLayer>> layers;  // drawn in order, layer i on unit i
    int flags = 0;                                      // sum of MaterialFlag values
    Color ambient;
    Color diffuse;   // also the flat colour of an unlit material
    Color specular;
    float exponent = kDefaultExponent;  // always inside 0..128
    bool exponentSet = false;           // false until setExponent
    std::string name;
};

class RenderDevice;
class Mesh;
class Vec2;

// Turns material into render state on device and draws mesh as indexed triangles, inside
// whatever transform is current. textureCoordinates holds textureCoordinateCount (u, v)
// pairs; when the material has layers and the array is missing or shorter than the mesh's
// vertex count, zero coordinates are used instead, so the device never reads past it.
// A mesh without vertices draws no triangles.
void drawMesh(RenderDevice& device, Mesh& mesh, const Material& material,
              const Vec2* textureCoordinates, int textureCoordinateCount);
