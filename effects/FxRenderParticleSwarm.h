#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "framework/Effect.h"
#include "math/Vec3.h"

class Image;
class Material;
class ParticleCloud;
class Texture;

// A picture condensing out of a swarm: every non-black pixel of "image" becomes a glowing
// point with a target in the plane z = 0 (the picture about 2 units across, row 0 on top);
// each frame the points circle their targets on shrinking, pulsing circles while the whole
// picture grows, so the image forms after about five seconds and then blows apart. Driven
// by the effect time alone.
//
// An image that cannot be read, or is narrower than 2 pixels (its half width would be 0),
// or with more than kMaxParticles non-black pixels (gigabytes of particle arrays and that
// many points a frame), gives no particles, with a message. A particle texture that cannot be
// read leaves the points untextured.
class FxRenderParticleSwarm : public Effect {
public:
    FxRenderParticleSwarm();
    ~FxRenderParticleSwarm() override;

    void init() override;
    void render() override;
    std::unique_ptr<Effect> clone() const override;
    std::string typeName() const override;
    const ParamSpecs& parameters() const override;

    // The targets of image: row by row from row 0, column by column, one per pixel whose
    // colour bytes are not all zero (alpha ignored), at ((col - hw) / hw, -(row - hh) / hw, 0)
    // with hw = width / 2, hh = height / 2. Empty for an image narrower than 2 pixels. The
    // scan stops at the first target past limit, so the list holds at most limit + 1.
    static std::vector<Vec3> targetsOf(const Image& image, std::size_t limit = static_cast<std::size_t>(-1));
    // Where the particle with target and index sits at time t.
    static Vec3 swarmPosition(const Vec3& target, int index, float t);

    const std::vector<Vec3>& getTargets() const { return targets; }
    ParticleCloud* getSwarm() const { return swarm.get(); }

private:
    std::unique_ptr<ParticleCloud> swarm;
    std::vector<Vec3> targets;
    std::unique_ptr<Material> material_;
    std::unique_ptr<Texture> texture_;
};
