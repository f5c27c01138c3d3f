/*
 * Implements the shared base of the music-synced scenes. init calls the virtual setupCameras,
 * loads the objects and the particle cloud, and gives each a material; the materials live in
 * materials_ and the textures in textures_, and the objects are given only raw pointers to them.
 * Every frame, render reads the spectrum, sets the projection and the camera view, then calls the
 * virtual drawScene. switchDue and bounceBand apply the shared sync rules to the bands and
 * switchTime state, which init resets. sceneParameters keeps two static tables, one with "object2"
 * optional and one with it required.
 */
#include "effects/FxSyncedScene.h"

#include <cstring>

#include "audio/MusicPlayer.h"
#include "effects/DollyCamera.h"
#include "effects/ParticleCount.h"
#include "framework/Output.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "render/TextureLayer.h"
#include "render/TextureManager.h"
#include "scene/LwoLoader.h"
#include "scene/MeshObject.h"
#include "scene/ParticleCloud.h"

static_assert(FxSyncedScene::kSpectrumSize == MusicPlayer::kSpectrumSize,
              "a synced scene reads the player's whole spectrum");

// The plain base names itself and does not need "object2"; its clone makes another such default
// instance, while SyncedSceneType overrides clone to build its own type.
FxSyncedScene::FxSyncedScene() : FxSyncedScene("FxSyncedScene", false) {}

FxSyncedScene::FxSyncedScene(const char* typeName, bool needsObject2)
    : typeName_(typeName), needsObject2_(needsObject2) {}

FxSyncedScene::~FxSyncedScene() = default;

std::unique_ptr<Effect> FxSyncedScene::clone() const { return std::make_unique<FxSyncedScene>(); }

// typeName_ is a pointer kept as given, so the name passed to the constructor must outlive the
// effect; the scene types pass their kTypeName literals.
std::string FxSyncedScene::typeName() const { return typeName_; }

const CameraPath* FxSyncedScene::getCamera(int index) const {
    // Any index outside [0, count) gives null, and render then skips lookAt; with one camera,
    // index 1 gives null.
    return index >= 0 && index < getCameraCount() ? cameras[index].get() : nullptr;
}

void FxSyncedScene::setupCameras() {
    cameras.push_back(std::make_unique<DollyCamera>(40.0f, Vec3(0, 0, 0), Vec3(0, 0, 1)));
    // render picks the path by currentCamera, so it must point at a path that was just appended.
    currentCamera = 0;
}

void FxSyncedScene::drawScene(const float*, float) {}

// Without a player every band reads 0, so drawScene sees silence rather than whatever the caller's
// buffer held.
void FxSyncedScene::readSpectrum(float* values) {
    MusicPlayer* player = currentPlayer();
    if (player != nullptr) {
        player->getSpectrum(values);
        return;
    }
    for (int i = 0; i < kSpectrumSize; ++i) values[i] = 0.0f;
}

bool FxSyncedScene::switchDue(const float* spectrum, float t) const {
    // switchTime, the effect time of the last cut, is the state the shared rule measures from.
    return cameraSwitchDue(spectrum, t, switchTime);
}

float FxSyncedScene::bounceBand(int band, const float* spectrum, float t) {
    // Not const: the shared step updates the per-band state in bands.
    return bandBounceStep(bands, band, spectrum, t);
}

std::unique_ptr<MeshObject> FxSyncedScene::loadObject(const char* parameter,
                                                      const std::string& file) {
    std::unique_ptr<MeshObject> loaded = loadLwoFile(file);
    // A failed load is reported and gives null; init and drawScene then go on without this object.
    if (loaded == nullptr) {
        Output::errorf("%s \"%s\": %s \"%s\" could not be loaded; it is not drawn",
                       typeName_, definitionName(), parameter, file.c_str());
        return nullptr;
    }
    // A file that is no LWOB, or a point cloud, gives a mesh without triangles: drawing it
    // would only warn about its missing arrays on every draw.
    const Mesh* mesh = loaded->getMesh();
    // Vertex and polygon counts of zero, or no mesh at all, are refused here, once at init,
    // instead of on every draw.
    if (mesh == nullptr || mesh->getVertexCount() <= 0 || mesh->getPolygonCount() <= 0) {
        Output::errorf("%s \"%s\": %s \"%s\" has no triangles; it is not drawn", typeName_,
                       definitionName(), parameter, file.c_str());
        return nullptr;
    }
    return loaded;
}

// Loaded with mipmaps and uploaded; null (after a message) when the file gives no image,
// so that the caller appends no layer and the surface draws untextured.
Texture* FxSyncedScene::loadTexture(const std::string& file) {
    // A fresh manager for each call; the texture it returns is owned by textures_ afterwards.
    TextureManager manager;
    std::unique_ptr<Texture> texture = manager.loadTexture(file, true);
    if (!texture->valid()) {
        Output::errorf("%s \"%s\": texture \"%s\" could not be loaded; drawn untextured",
                       typeName_, definitionName(), file.c_str());
        return nullptr;
    }
    texture->upload();
    // The vector holds unique_ptrs, so growing it does not move the Texture, and the returned
    // pointer stays valid while the effect lives.
    textures_.push_back(std::move(texture));
    return textures_.back().get();
}

void FxSyncedScene::init() {
    // Cameras are set up first so that render finds at least the paths the type appends.
    setupCameras();

    // The object, grey: lit when untextured, else flat and sphere-mapped.
    object = loadObject("object", getTextParamString("object"));
    // The material is made and kept even when the object failed to load, so materials_ always has
    // this entry first.
    auto m1 = std::make_unique<Material>();
    m1->diffuse.set(160, 160, 160);
    m1->setExponent(Material::kDefaultExponent);
    const std::string texture1 = getTextParamString("textureFilename");
    const std::string mode1 = getTextParamString("mode");
    // An empty name gives a lit surface; a named texture that fails to load gives no layer and
    // leaves the flags as the Material constructor set them, without kMaterialLit.
    if (!texture1.empty()) {
        if (Texture* texture = loadTexture(texture1)) {
            m1->addLayer(texture, TextureLayer::blendFromWord(mode1.c_str()), 1);
        }
    } else {
        m1->flags = kMaterialLit;
    }
    if (object) object->setMaterial(m1.get());
    materials_.push_back(std::move(m1));

    // The particles: white, additive, always textured when the texture loads.
    const int count = checkedParticleCount(requireInt("numParticles"), typeName_, definitionName());
    // The count has already passed through checkedParticleCount, which also gets the type and
    // definition names for its messages.
    particles = std::make_unique<ParticleCloud>(count, requireFloat("particleSize"));
    auto m2 = std::make_unique<Material>();
    m2->diffuse.set(255, 255, 255);
    m2->flags = kMaterialTransparent;
    const std::string particleTexture = getTextParamString("particleFilename");
    const std::string pmode = getTextParamString("pmode");
    // The particle texture is loaded whether or not the name is empty; on failure the particles
    // get no layer.
    if (Texture* texture = loadTexture(particleTexture)) {
        m2->addLayer(texture, TextureLayer::blendFromWord(pmode.c_str()), 1);
    }
    particles->setMaterial(m2.get());
    materials_.push_back(std::move(m2));

    // The optional second object, darker and shiny.
    const std::string file2 = getTextParamString("object2");
    // The third material is made only when "object2" is named, so materials_ holds two or three
    // entries.
    if (!file2.empty()) {
        object2 = loadObject("object2", file2);
        auto m3 = std::make_unique<Material>();
        m3->diffuse.set(80, 80, 80);
        m3->specular.set(100, 100, 100);
        m3->setExponent(20);
        const std::string texture2 = getTextParamString("textureFilename2");
        const std::string mode2 = getTextParamString("mode2");
        if (!texture2.empty()) {
            if (Texture* texture = loadTexture(texture2)) {
                m3->addLayer(texture, TextureLayer::blendFromWord(mode2.c_str()), 1);
            }
        } else {
            m3->flags = kMaterialLit;
        }
        if (object2) object2->setMaterial(m3.get());
        materials_.push_back(std::move(m3));
    } else if (needsObject2_) {
        // Only a type built with needsObject2 reports the missing second object; others leave
        // object2 null without a word.
        Output::errorf("%s \"%s\": no \"object2\" given; the scene is drawn without it", typeName_,
                       definitionName());
    }

    // Resetting the sync state makes a new init start with fresh band bounces and a switch time of
    // 0.
    bands = BandBounceState();
    switchTime = 0;
}

void FxSyncedScene::render() {
    const float t = getLocalTime();
    float spectrum[kSpectrumSize];
    // The spectrum is read before the device check, so a player is queried even on frames that
    // draw nothing.
    readSpectrum(spectrum);

    RenderDevice* device = currentDevice();
    if (device == nullptr) return;
    device->setMatrixMode(kProjection);
    // A 90-degree field of view, an aspect of 4:3, near plane 1 and far plane 1000.
    device->setPerspective(90.0f, 1.3333334f, 1.0f, 1000.0f);
    device->setMatrixMode(kModelView);
    // Identity first, so that lookAt is the only view transform drawScene starts from.
    device->loadIdentity();
    device->enableDepthTest();
    device->enableDepthWrite();

    if (const CameraPath* camera = getCamera(currentCamera)) {
        // The path runs on the time since the last cut: with a switch at 12.5 s, at t = 14 the
        // path is evaluated at 1.5.
        const float u = t - switchTime;
        const Vec3 eye = camera->position(u);
        const Vec3 up = camera->up(u);
        device->lookAt(eye.x, eye.y, eye.z, 0.0f, 0.0f, 0.0f, up.x, up.y, up.z);
    }
    // drawScene is still called when no camera exists, then with the identity view.
    drawScene(spectrum, t);
}

const ParamSpecs& FxSyncedScene::sceneParameters(bool needsObject2) {
    using K = ParamKind;
    const ParamWhen init = ParamWhen::Init;
    // The table with "object2" optional, the one the tunnel scene extends.
    static const ParamSpecs optional = {
        {"object", K::Text, true, init, "LightWave object (LWOB) drawn by the effect",
         ParamContent::ObjectFile},
        {"textureFilename", K::Text, false, init,
         "texture of the object, sphere-mapped; none: the object is drawn lit, untextured",
         ParamContent::ImageFile},
        {"mode", K::Text, false, init,
         "how that texture combines: replacing, additive, modulating; any other word: "
         "modulating",
         ParamContent::Word, "replacing additive modulating"},
        {"particleFilename", K::Text, true, init, "texture of the particles (always loaded)",
         ParamContent::ImageFile},
        {"numParticles", K::Integer, true, init, "number of particles"},
        {"particleSize", K::Number, true, init, "point size of the particles"},
        {"pmode", K::Text, false, init,
         "how the particle texture combines: replacing, additive, modulating; any other "
         "word: modulating",
         ParamContent::Word, "replacing additive modulating"},
        {"object2", K::Text, false, init, "second LightWave object; none: no second object",
         ParamContent::ObjectFile},
        {"textureFilename2", K::Text, false, init,
         "texture of the second object, sphere-mapped; none: drawn lit, untextured",
         ParamContent::ImageFile},
        {"mode2", K::Text, false, init,
         "how the second texture combines: replacing, additive, modulating; any other "
         "word: modulating",
         ParamContent::Word, "replacing additive modulating"},
    };
    // FxShellObjects draws its second object around the shells: there the script must name it.
    static const ParamSpecs required = [] {
        // Built once from a copy of the optional table; only the "object2" row changes, and every
        // other row stays identical.
        ParamSpecs rows = optional;
        for (ParamSpec& row : rows) {
            if (std::strcmp(row.name, "object2") != 0) continue;
            row.required = true;
            row.meaning = "second object, drawn around the shells";
        }
        return rows;
    }();
    // Both tables are statics, so the reference returned stays valid after the call.
    return needsObject2 ? required : optional;
}

const ParamSpecs& FxSyncedScene::parameters() const { return sceneParameters(needsObject2_); }
