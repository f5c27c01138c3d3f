/*
 * Plays a scene script against the music: each frame turns the spectrum into a beat-shifted scene
 * time, updates camera and nodes at that time and draws at effect time. Until init fills scene_
 * there is no camera and nothing is drawn.
 */
#include "scene/FxScriptedScene.h"

#include "audio/MusicPlayer.h"
#include "render/RenderDevice.h"
#include "scene/SceneScript.h"

static_assert(FxScriptedScene::kSpectrumSize == MusicPlayer::kSpectrumSize,
              "the beat rule reads the player's whole spectrum");

// One beat state for every instance; a beat step in any render changes what the others compute.
BeatState FxScriptedScene::beat_;

void FxScriptedScene::init() {
    SceneScript::read(getTextParamString("scriptFileName"), scene_);
}

void FxScriptedScene::readSpectrum(float* values) {
    if (MusicPlayer* player = currentPlayer()) {
        player->getSpectrum(values);
        return;
    }
    for (int i = 0; i < kSpectrumSize; ++i) values[i] = 0.0f;
}

void FxScriptedScene::render() {
    float spectrum[kSpectrumSize];
    readSpectrum(spectrum);
    const float t = getLocalTime();
    // The beat step runs before the camera check, so the shared state advances even for an
    // instance without a scene.
    beatStep(beat_, spectrum, t);
    sceneTime_ = beatSceneTime(beat_, t);

    Camera* camera = scene_.camera.get();
    if (!camera) return;  // not initialised: nothing to show
    camera->update(sceneTime_);
    if (SceneNode* root = camera->getRoot()) root->update(sceneTime_);

    RenderDevice* device = currentDevice();
    if (!device) return;
    device->setPerspective(90.0f, 1.3333334f, 1.0f, 1000.0f);
    camera->render(*device, t);
}

// The copy is a fresh instance: no scene and no script until its own init runs.
std::unique_ptr<Effect> FxScriptedScene::clone() const { return std::make_unique<FxScriptedScene>(); }

std::string FxScriptedScene::typeName() const { return "FxScriptedScene"; }

const ParamSpecs& FxScriptedScene::parameters() const {
    using K = ParamKind;
    const ParamWhen init = ParamWhen::Init;
    static const ParamSpecs table = {
        {"scriptFileName", K::Text, true, init, "scene description file played by the effect",
         ParamContent::SceneFile},
    };
    return table;
}
