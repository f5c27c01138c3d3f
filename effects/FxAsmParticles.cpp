/*
 * Draws a point cloud whose positions come from one of three calculators, picked by name at init.
 * init makes the calculators, matches the calc text against their typeName and builds the cloud
 * with a white transparent material, textured when the file loads. render needs init to have run:
 * it sets a fixed projection and view, then places and sizes the cloud and recomputes every
 * particle position from the calculator at the local time before drawing.
 */
#include "effects/FxAsmParticles.h"

#include "effects/BlixtCalc.h"
#include "effects/BlixtCalc2.h"
#include "effects/ParticleCount.h"
#include "effects/ShitCalc.h"
#include "framework/Output.h"
#include "render/Material.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "render/TextureManager.h"
#include "scene/ParticleCloud.h"

FxAsmParticles::FxAsmParticles() = default;
FxAsmParticles::~FxAsmParticles() = default;

std::unique_ptr<Effect> FxAsmParticles::clone() const { return std::make_unique<FxAsmParticles>(); }

std::string FxAsmParticles::typeName() const { return "FxAsmParticles"; }

void FxAsmParticles::init() {
    calculators.push_back(std::make_unique<BlixtCalc>());
    calculators.push_back(std::make_unique<BlixtCalc2>());
    calculators.push_back(std::make_unique<ShitCalc>());
    const int n = checkedParticleCount(requireInt("numParticles"), "FxAsmParticles", definitionName());
    const std::string calc = getTextParamString("calc");
    // The first calculator whose name matches wins; with none matching, calculator keeps its
    // earlier value, and render skips the particles when that is null.
    for (const auto& candidate : calculators) {
        if (candidate->typeName() == calc) {
            calculator = candidate.get();
            break;
        }
    }
    if (calculator == nullptr) {
        Output::errorf("FxAsmParticles \"%s\": calc \"%s\" is none of BlixtCalc, BlixtCalc2, "
                       "ShitCalc; no particles are drawn", definitionName(), calc.c_str());
    }
    // The cloud is built even without a calculator, so render still passes its cloud check and
    // clears depth.
    cloud = std::make_unique<ParticleCloud>(n, 300.0f);
    material_ = std::make_unique<Material>();
    material_->diffuse.set(255, 255, 255);
    material_->flags = kMaterialTransparent;
    cloud->setMaterial(material_.get());
    const std::string textureName = getTextParamString("textureFilename");
    TextureManager manager;
    texture_ = manager.loadTexture(textureName, false);
    // A failed load adds no layer; the particles keep the plain white material.
    if (texture_->valid()) {
        texture_->upload();
        material_->addLayer(texture_.get(), kLayerModulating, 0);
    } else {
        Output::errorf("FxAsmParticles \"%s\": texture \"%s\" could not be loaded; the particles "
                       "draw untextured", definitionName(), textureName.c_str());
    }
}

void FxAsmParticles::render() {
    RenderDevice* device = currentDevice();
    if (device == nullptr || cloud == nullptr) return;
    const float t = getLocalTime();
    // 1.3333334 is the float nearest 4/3, a 4:3 aspect.
    device->setPerspective(90.0f, 1.3333334f, 1.0f, 2000.0f);
    device->setMatrixMode(kModelView);
    device->loadIdentity();
    const ParticleCalculator* c = calculator;
    if (c != nullptr) {
        cloud->position = c->cloudPosition(t);
        cloud->orientation = c->cloudOrientation(t);
        cloud->setSize(c->pointSize(t));
        const int count = cloud->getCount();
        const float n = static_cast<float>(count);
        Vec3* positions = cloud->getPositions();
        // The positions are a function of the time alone, all computed anew each frame; on
        // the device that draws nothing (the frames a seek replays) nobody sees them.
        if (!device->drawsNothing())
            for (int i = 0; i < count; ++i) positions[i] = c->particlePosition(static_cast<float>(i), n, t);
    }
    // Only depth is cleared, so the cloud is drawn over the colour already in the framebuffer
    // without being hidden by earlier depth.
    device->clearDepthBuffer();
    device->lookAt(0.0f, 0.0f, -30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // On a device that draws nothing the positions were not refreshed, yet the cloud is still
    // rendered with the last ones.
    if (c != nullptr) cloud->render(*device, t);
}

const ParamSpecs& FxAsmParticles::parameters() const {
    using K = ParamKind;
    const ParamWhen init = ParamWhen::Init;
    // Built once on the first call; the calc words list the same three names init accepts.
    static const ParamSpecs table = {
        {"numParticles", K::Integer, true, init, "number of particles"},
        {"calc", K::Text, true, init, "formula of the particle positions", ParamContent::Word,
         "BlixtCalc BlixtCalc2 ShitCalc"},
        {"textureFilename", K::Text, true, init, "texture of every particle",
         ParamContent::ImageFile},
    };
    return table;
}
