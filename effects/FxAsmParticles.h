#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/ParticleCalculator.h"
#include "framework/Effect.h"

class Material;
class ParticleCloud;
class Texture;

// A cloud of "numParticles" textured point sprites placed every frame by the calculator
// named in "calc" (BlixtCalc, BlixtCalc2 or ShitCalc), which also gives the point size and
// the cloud's position and orientation. Driven by the effect time alone.
//
// A "calc" that names none of the three draws no particles (init says so); a negative
// count gives none; a texture that cannot be loaded leaves the points untextured.
class FxAsmParticles : public Effect {
public:
    FxAsmParticles();
    ~FxAsmParticles() override;

    void init() override;
    void render() override;
    std::unique_ptr<Effect> clone() const override;
    std::string typeName() const override;
    const ParamSpecs& parameters() const override;

    const ParticleCalculator* getCalculator() const { return calculator; }
    ParticleCloud* getCloud() const { return cloud.get(); }

private:
    std::unique_ptr<ParticleCloud> cloud;
    std::vector<std::unique_ptr<ParticleCalculator>> calculators;
    const ParticleCalculator* calculator = nullptr;  // one of calculators, or none
    std::unique_ptr<Material> material_;
    std::unique_ptr<Texture> texture_;
};
