#pragma once

#include <memory>

#include "scene/MeshObject.h"
#include "scene/ParticleCloud.h"

// A particle cloud standing where a mesh object is expected: every operation goes to the
// inner cloud, which it owns. Its own transform, motions, mesh and children are never used.
class ParticleMeshObject : public MeshObject {
public:
    ParticleMeshObject(int count, float size);

    // color3f(100, 100, 100), then the cloud's render.
    void render(RenderDevice& device, float time) override;
    void update(float time) override;
    void addMotion(Motion* motion) override;
    Motion* getMotion(int index) const override;
    void setMaterial(Material* material) override;

    ParticleCloud* getCloud() const { return cloud_.get(); }

private:
    std::unique_ptr<ParticleCloud> cloud_;
};
