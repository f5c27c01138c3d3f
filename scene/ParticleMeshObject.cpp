/*
 * Forwards rendering, updating, motions and the material to an owned ParticleCloud, so the
 * wrapper's own transform is never applied or animated.
 */
#include "scene/ParticleMeshObject.h"

#include "render/RenderDevice.h"

ParticleMeshObject::ParticleMeshObject(int count, float size)
    : cloud_(std::make_unique<ParticleCloud>(count, size)) {}

void ParticleMeshObject::render(RenderDevice& device, float time) {
    // The cloud's render sets its own colour from the material before it draws its points.
    device.color3f(100, 100, 100);
    cloud_->render(device, time);
}

void ParticleMeshObject::update(float time) { cloud_->update(time); }

void ParticleMeshObject::addMotion(Motion* motion) { cloud_->addMotion(motion); }

Motion* ParticleMeshObject::getMotion(int index) const { return cloud_->getMotion(index); }

void ParticleMeshObject::setMaterial(Material* material) { cloud_->setMaterial(material); }
