#pragma once

#include <memory>
#include <vector>

#include "math/Vec2.h"
#include "scene/SceneNode.h"

class Material;
class Mesh;

// A node that draws a mesh with a material inside its transform, then its children.
// Without a mesh it draws only its children; without a material it draws with
// Material::plain().
class MeshObject : public SceneNode {
public:
    MeshObject();
    ~MeshObject() override;

    // pushMatrix; applyTransform; drawMesh; children; popMatrix.
    void render(RenderDevice& device, float time) override;
    virtual void setMaterial(Material* material);  // not owned
    Material* getMaterial() const { return material_; }

    // A mesh owned elsewhere.
    void setMesh(Mesh* mesh);
    // A mesh this node owns from now on.
    void setMesh(std::unique_ptr<Mesh> mesh);
    Mesh* getMesh() const { return mesh_; }

    // Takes over the texture coordinates (one (u, v) per vertex of the mesh).
    void setTextureCoordinates(std::vector<Vec2> coordinates);
    // The coordinates, writable in place (null when there are none).
    Vec2* getTextureCoordinates() { return textureCoordinates_.data(); }
    const Vec2* getTextureCoordinates() const { return textureCoordinates_.data(); }
    int getTextureCoordinateCount() const { return static_cast<int>(textureCoordinates_.size()); }

private:
    std::vector<Vec2> textureCoordinates_;
    std::unique_ptr<Mesh> ownedMesh_;  // set when the node owns its mesh
    Mesh* mesh_ = nullptr;
    Material* material_ = nullptr;
};
