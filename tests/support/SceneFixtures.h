/*
 * makeSphere fills a Mesh with a latitude-longitude grid of vertices and two triangles per grid
 * cell. Each triangle is ordered so its normal faces outward, and normals are computed at the end.
 * BusyScene shares one such sphere, one texture and four materials among 50 mesh objects, with
 * object 0 switched to a dynamic copy of the sphere. Each object gets its own compiled Motion, and
 * a 10,000-point cloud joins the same root node, which a moving camera renders. A device must be
 * current when BusyScene is built, because its texture uploads at once.
 */
#pragma once
// Scenes built in code for tests and benchmarks of the scene classes: a sphere mesh and a
// busy frame of 50 mesh objects with motions and a 10,000-point particle cloud.

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/Material.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "scene/Camera.h"
#include "scene/CameraMotion.h"
#include "scene/MeshObject.h"
#include "scene/Motion.h"
#include "scene/ParticleCloud.h"
#include "scene/SceneNode.h"

// A unit sphere of stacks x slices quads, wound counter-clockwise seen from outside, with
// its normals computed.
inline std::unique_ptr<Mesh> makeSphere(int stacks, int slices) {
    // Rows include both poles, and the last column repeats the first at phi = 2*pi. makeSphere(8,
    // 16) gives 9 x 17 = 153 vertices and 8 * 16 * 2 = 256 triangles.
    const int rows = stacks + 1, columns = slices + 1;
    auto mesh = std::make_unique<Mesh>(rows * columns, stacks * slices * 2);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const double theta = pi * i / stacks, phi = 2 * pi * j / slices;
            mesh->setVertex(i * columns + j, static_cast<float>(std::sin(theta) * std::cos(phi)),
                            static_cast<float>(std::cos(theta)),
                            static_cast<float>(std::sin(theta) * std::sin(phi)));
        }
    }
    int t = 0;
    const Vec3* v = mesh->getVertices();
    // t counts polygons across calls, filling slots 0 to stacks*slices*2-1 in order.
    auto add = [&](int a, int b, int c) {
        // Keep the face normal pointing away from the centre.
        Vec3 ab, ac, n;
        v[b].subtract(v[a], ab);
        v[c].subtract(v[a], ac);
        ab.cross(ac, n);
        const Vec3& p = v[a];
        // The sphere is centred at the origin, so v[a] points outward. A negative dot product
        // means the normal faces inward, and swapping b and c reverses the winding. At the poles
        // two corners coincide, so the normal is zero and no swap happens.
        if (n.x * p.x + n.y * p.y + n.z * p.z < 0) std::swap(b, c);
        mesh->setPolygon(t++, a, b, c);
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            // a and b lie on row i, and c and d directly below them on row i+1; the quad is split
            // along a-d.
            const int a = i * columns + j, b = a + 1, c = a + columns, d = c + 1;
            add(a, b, d);
            add(a, d, c);
        }
    }
    mesh->computeNormals();
    return mesh;
}

// A scripted scene's worth of objects: 50 spheres in a ring (each with its own motion, the
// materials cycling through lit, sphere-mapped, transparent and two-layer), one 10,000-point
// particle cloud, a moving camera. Textures are uploaded through currentDevice().
class BusyScene {
public:
    static constexpr int kObjects = 50;
    static constexpr int kParticles = 10000;

    BusyScene() {
        texture_ = std::make_unique<Texture>(std::make_unique<Image>(8, 8), true);
        texture_->upload();
        mesh_ = makeSphere(8, 16);
        // There is one coordinate per vertex of mesh_. dynamicMesh_ has the same size, so object 0
        // keeps a matching set after its mesh is swapped.
        coordinates_.assign(mesh_->getVertexCount(), Vec2(0.5f, 0.5f));

        materials_.push_back(std::make_unique<Material>());
        materials_.back()->flags = kMaterialLit | kMaterialSmooth;
        materials_.back()->diffuse.set(200, 180, 160);
        materials_.push_back(std::make_unique<Material>());
        materials_.back()->flags = kMaterialLit | kMaterialSmooth;
        materials_.back()->addLayer(texture_.get(), kLayerModulating, 1);
        materials_.push_back(std::make_unique<Material>());
        materials_.back()->flags = kMaterialTransparent;
        materials_.back()->diffuse.set(40, 80, 120);
        materials_.back()->addLayer(texture_.get(), kLayerAdditive, 0);
        materials_.push_back(std::make_unique<Material>());
        materials_.back()->addLayer(texture_.get(), kLayerReplacing, 0);
        materials_.back()->addLayer(texture_.get(), kLayerModulating, 1);

        for (int i = 0; i < kObjects; ++i) {
            auto motion = std::make_unique<Motion>();
            // std::to_string prints six decimals, so object 1 gets 12*cos(t+0.300000).
            const std::string phase = std::to_string(i * 0.3);
            motion->setChannelText("position.x", "12*cos(t+" + phase + ")");
            motion->setChannelText("position.y", "3*sin(2*t+" + phase + ")");
            motion->setChannelText("position.z", "12*sin(t+" + phase + ")");
            motion->setChannelText("orientation.y", "t*90");
            motion->compile();
            auto object = std::make_unique<MeshObject>();
            object->setMesh(mesh_.get());
            // The four materials cycle by index: objects 0, 4 and 8 take the plain lit one, and
            // object 49 takes the second.
            object->setMaterial(materials_[i % materials_.size()].get());
            object->setTextureCoordinates(coordinates_);
            object->addMotion(motion.get());
            // objects_ and motions_ own the objects and motions, while root_ and each object
            // receive raw pointers. root_ and camera_ are declared last, so they are destroyed
            // first.
            root_.addChild(object.get());
            motions_.push_back(std::move(motion));
            objects_.push_back(std::move(object));
        }
        // Dynamic meshes renormalise on every draw.
        dynamicMesh_ = makeSphere(8, 16);
        dynamicMesh_->setDynamic(true);
        objects_[0]->setMesh(dynamicMesh_.get());

        cloudMaterial_.flags = kMaterialTransparent;
        cloudMaterial_.diffuse.set(255, 200, 100);
        cloudMaterial_.addLayer(texture_.get(), kLayerAdditive, 0);
        cloud_ = std::make_unique<ParticleCloud>(kParticles, 0.5f);
        for (int i = 0; i < kParticles; ++i)
            cloud_->setPosition(i, std::sin(i * 0.1f) * 20, std::cos(i * 0.37f) * 20,
                                std::sin(i * 0.73f) * 20);
        cloud_->setMaterial(&cloudMaterial_);
        root_.addChild(cloud_.get());

        cameraMotion_.setChannelText("position.x", "30*sin(t*0.3)");
        cameraMotion_.setChannelText("position.z", "-30*cos(t*0.3)");
        cameraMotion_.compile();
        camera_.setRoot(&root_);
        camera_.setClearFlag(true);
        camera_.addMotion(&cameraMotion_);
    }

    // One frame as the scene effect draws it.
    void frame(RenderDevice& device, float t) {
        // The camera and the nodes are updated to t before the camera renders from root_.
        camera_.update(t);
        root_.update(t);
        camera_.render(device, t);
    }

private:
    std::unique_ptr<Texture> texture_;
    std::unique_ptr<Mesh> mesh_;
    std::unique_ptr<Mesh> dynamicMesh_;
    std::vector<Vec2> coordinates_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::unique_ptr<Motion>> motions_;
    std::vector<std::unique_ptr<MeshObject>> objects_;
    Material cloudMaterial_;
    std::unique_ptr<ParticleCloud> cloud_;
    CameraMotion cameraMotion_;
    Camera camera_;
    SceneNode root_;
};
