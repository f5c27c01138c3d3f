/*
 * init() turns the non-black pixels of an image into target points and makes a ParticleCloud with
 * one particle per target. The cloud gets a white, transparent material with the texture as an
 * additive layer. Each render() recomputes every particle's position from its target, its index
 * and the local time through swarmPosition. It then draws the cloud 20 units in front of the
 * viewer. targetsOf and swarmPosition are static and keep no state.
 */
#include "effects/FxRenderParticleSwarm.h"

#include <cmath>

#include "effects/ParticleCount.h"
#include "framework/Output.h"
#include "render/Image.h"
#include "render/ImageLoaderRegistry.h"
#include "render/Material.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "render/TextureManager.h"
#include "scene/ParticleCloud.h"

FxRenderParticleSwarm::FxRenderParticleSwarm() = default;
FxRenderParticleSwarm::~FxRenderParticleSwarm() = default;

std::unique_ptr<Effect> FxRenderParticleSwarm::clone() const {
    return std::make_unique<FxRenderParticleSwarm>();
}

std::string FxRenderParticleSwarm::typeName() const { return "FxRenderParticleSwarm"; }

std::vector<Vec3> FxRenderParticleSwarm::targetsOf(const Image& image, std::size_t limit) {
    std::vector<Vec3> out;
    const int w = image.width;
    const int h = image.height;
    const int hw = w / 2;
    const int hh = h / 2;
    // hw is 0 for widths 0 and 1, and it is a divisor below. A pixel count other than width times
    // height returns no targets, so the byte walk stays inside the pixel buffer.
    if (hw == 0 || image.pixelCount() != static_cast<std::size_t>(w) * h) return out;
    const std::uint8_t* bytes = image.bytes();  // blue, green, red, alpha per pixel
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const std::uint8_t* p = bytes + 4 * (static_cast<std::size_t>(row) * w + column);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            // The check comes before the append, so the scan stops once the list already holds
            // limit + 1 entries. init() uses that extra entry to detect an image with too many
            // pixels.
            if (out.size() > limit) return out;
            // Both axes are divided by hw, which keeps the aspect ratio. For a 100 x 50 image, row
            // 0, column 0 maps to (-1, 0.5, 0), and row 49, column 99 maps to (0.98, -0.48, 0).
            out.emplace_back(static_cast<float>(column - hw) / static_cast<float>(hw),
                             -static_cast<float>(row - hh) / static_cast<float>(hw), 0.0f);
        }
    }
    return out;
}

Vec3 FxRenderParticleSwarm::swarmPosition(const Vec3& target, int index, float t) {
    const double j = index;
    const double td = t;
    // e, r, l and a are kept as 32-bit floats.
    const float e = static_cast<float>(0.07 * (td + 1.0) * (td + 1.0));
    const double ed = e;
    // The two cosines of the index give each particle its own signed share of the radius.
    const float r = static_cast<float>((7.0 * (std::cos(0.58 * td) + 1.0) + 10.0 / (ed * ed)) *
                                       std::cos(1.2 * td + 4.0 * j) * std::cos(1.2 * td + 2.0 * j));
    // For example, at t = 7 the first term gives 4 · 4 = 16 and the second 0.1 · 343 = 34.3, so l
    // is 50.3.
    const float l = static_cast<float>((td > 5.0 ? 4.0 * (td - 5.0) * (td - 5.0) : 0.0) +
                                       0.1 * td * td * td);
    // Adding the index spreads the particles around their circles. The 0.1 t² term makes all of
    // them turn faster as time passes.
    const float a = static_cast<float>(0.1 * td * td + j);
    return Vec3(static_cast<float>(static_cast<double>(l) * target.x + r * std::cos(static_cast<double>(a))),
                static_cast<float>(static_cast<double>(l) * target.y + r * std::sin(static_cast<double>(a))),
                0.0f);
}

void FxRenderParticleSwarm::init() {
    const std::string imageName = getTextParamString("image");
    ImageLoaderRegistry loaders;
    std::unique_ptr<Image> image = loaders.load(imageName);
    if (image == nullptr) {
        Output::errorf("FxRenderParticleSwarm \"%s\": image \"%s\" could not be read; no particles",
                       definitionName(), imageName.c_str());
    } else if (image->width < 2) {
        Output::errorf("FxRenderParticleSwarm \"%s\": image \"%s\" is narrower than 2 pixels; "
                       "no particles", definitionName(), imageName.c_str());
    } else {
        targets = targetsOf(*image, kMaxParticles);
        // Only a list longer than kMaxParticles exceeds this bound, and targetsOf stops collecting
        // at one entry past the limit.
        if (targets.size() > static_cast<std::size_t>(kMaxParticles)) {
            Output::errorf("FxRenderParticleSwarm \"%s\": image \"%s\" has more than %d non-black "
                           "pixels; no particles", definitionName(), imageName.c_str(), kMaxParticles);
            // The list is emptied, so the cloud is built with zero particles.
            targets = std::vector<Vec3>();
        }
    }

    // The cloud has exactly as many particles as there are targets. render() relies on this when
    // it indexes targets[j] for every j below getCount(). The particles start at their targets.
    swarm = std::make_unique<ParticleCloud>(static_cast<int>(targets.size()),
                                            requireFloat("particleSize"));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        swarm->setPosition(static_cast<int>(i), targets[i].x, targets[i].y, targets[i].z);
    }
    material_ = std::make_unique<Material>();
    material_->diffuse.set(255, 255, 255);
    material_->flags = kMaterialTransparent;
    swarm->setMaterial(material_.get());

    const std::string textureName = getTextParamString("textureFilename");
    TextureManager manager;
    texture_ = manager.loadTexture(textureName, false);
    // If the texture cannot be loaded, the material keeps only its white diffuse colour.
    if (texture_->valid()) {
        texture_->upload();
        material_->addLayer(texture_.get(), kLayerAdditive, 0);
    } else {
        Output::errorf("FxRenderParticleSwarm \"%s\": texture \"%s\" could not be loaded; the "
                       "particles draw untextured", definitionName(), textureName.c_str());
    }
    swarm->setMaterial(material_.get());
}

void FxRenderParticleSwarm::render() {
    RenderDevice* device = currentDevice();
    if (device == nullptr || swarm == nullptr) return;
    const float t = getLocalTime();
    device->setPerspective(90.0f, 1.3333334f, 0.05f, 300.0f);
    device->setMatrixMode(kModelView);
    device->loadIdentity();
    device->translate(0.0f, 0.0f, -20.0f);
    Vec3* positions = swarm->getPositions();
    const int count = swarm->getCount();
    // Positions are overwritten in the cloud's own array every frame. Nothing carries over between
    // frames, so the swarm depends only on t.
    for (int j = 0; j < count; ++j) positions[j] = swarmPosition(targets[j], j, t);
    swarm->render(*device, t);
}

// This table has the same entries as the one in fxRenderParticleSwarmParams().
const ParamSpecs& FxRenderParticleSwarm::parameters() const {
    using K = ParamKind;
    const ParamWhen init = ParamWhen::Init;
    static const ParamSpecs table = {
        {"image", K::Text, true, init,
         "image whose non-black pixels become the particles (TGA or JPEG)",
         ParamContent::ImageFile},
        {"particleSize", K::Number, true, init, "size of the particles (drawn at twice this)"},
        {"textureFilename", K::Text, true, init, "texture of every particle",
         ParamContent::ImageFile},
    };
    return table;
}
