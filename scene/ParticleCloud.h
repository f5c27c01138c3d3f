#pragma once

#include <vector>

#include "math/Vec2.h"
#include "math/Vec3.h"
#include "scene/SceneNode.h"

class Material;

// A cloud of points drawn as textured, additively blended point sprites of twice its size,
// in the material's diffuse colour given as byte values (so every nonzero component
// saturates) with the first layer's texture. Its transform is applied without saving the
// matrix, so what is drawn after it in the same traversal inherits it; children are not
// drawn. A material without layers draws untextured points; without a material the cloud
// draws with Material::plain().
class ParticleCloud : public SceneNode {
public:
    // count below 0 is taken as 0. All positions start at (0, 0, 0).
    ParticleCloud(int count, float size);

    void render(RenderDevice& device, float time) override;

    // Out-of-range index: nothing happens.
    void setPosition(int index, float x, float y, float z);
    const Vec3* getPositions() const { return positions_.data(); }
    Vec3* getPositions() { return positions_.data(); }
    int getCount() const { return count_; }

    void setMaterial(Material* material) { material_ = material; }  // not owned
    Material* getMaterial() const { return material_; }
    void setSize(float size) { size_ = size; }  // drawn at twice this
    float getSize() const { return size_; }
    // A second size that effects may keep here; the drawing does not read it.
    void setSecondSize(float size) { secondSize_ = size; }
    float getSecondSize() const { return secondSize_; }

    // Six corners per particle, zeroed, for effects that build quads of their own.
    std::vector<Vec3> cornerPositions;  // 6 * count
    std::vector<Vec2> cornerCoordinates;  // 6 * count

private:
    std::vector<Vec3> positions_;
    int count_ = 0;
    Material* material_ = nullptr;
    float size_ = 0;
    float secondSize_ = 0;
};
