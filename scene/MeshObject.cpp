/*
 * Draws a mesh inside the node's transform and tracks whether the node owns that mesh: the
 * raw-pointer setter borrows it, and the unique_ptr setter takes ownership.
 */
#include "scene/MeshObject.h"

#include "render/Material.h"
#include "render/Mesh.h"
#include "render/RenderDevice.h"

MeshObject::MeshObject() : SceneNode(Vec3(1, 1, 1)) {}

MeshObject::~MeshObject() = default;

void MeshObject::render(RenderDevice& device, float time) {
    // Saved so that the transform reaches the children but not the siblings drawn after this node.
    device.pushMatrix();
    applyTransform(device);
    if (mesh_)
        drawMesh(device, *mesh_, material_ ? *material_ : Material::plain(),
                 textureCoordinates_.data(), getTextureCoordinateCount());
    renderChildren(device, time);
    device.popMatrix();
}

void MeshObject::setMaterial(Material* material) { material_ = material; }

void MeshObject::setMesh(Mesh* mesh) {
    // Keeps the owned mesh when it is the one passed in, so mesh_ does not dangle.
    if (ownedMesh_.get() != mesh) ownedMesh_.reset();
    mesh_ = mesh;
}

void MeshObject::setMesh(std::unique_ptr<Mesh> mesh) {
    ownedMesh_ = std::move(mesh);
    mesh_ = ownedMesh_.get();
}

void MeshObject::setTextureCoordinates(std::vector<Vec2> coordinates) {
    textureCoordinates_ = std::move(coordinates);
}
