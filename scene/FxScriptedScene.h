#pragma once

#include <memory>
#include <string>

#include "audio/MusicPlayer.h"
#include "audio/SyncRules.h"
#include "framework/Effect.h"
#include "scene/Scene.h"

// Plays a scene written in a scene file (parameter "scriptFileName", read once in init).
// Every frame it evaluates the camera and the node tree at a scene time that runs ahead of
// the effect's own time after each beat of the music's low spectrum (the beat rule of
// audio/SyncRules.h) and falls back towards it, then draws through the camera at the
// effect's own time. The time of the last beat is one value shared by all instances.
class FxScriptedScene : public Effect {
public:
    static constexpr int kSpectrumSize = MusicPlayer::kSpectrumSize;  // values read per frame

    void init() override;
    void render() override;
    std::unique_ptr<Effect> clone() const override;
    std::string typeName() const override;
    const ParamSpecs& parameters() const override;

    // What the scene file built; empty (no camera) before init.
    Scene& scene() { return scene_; }
    Camera* getCamera() const { return scene_.camera.get(); }

    // The beat clock all instances share: the effect time of the last beat, 0 at start.
    static float lastBeatTime() { return beat_.lastBeatTime; }
    static void setLastBeatTime(float t) { beat_.lastBeatTime = t; }
    // The scene time of the latest render (for tests and diagnostics).
    float lastSceneTime() const { return sceneTime_; }

protected:
    // Fills values[0..255] with the current player's spectrum, or zeros without a player.
    virtual void readSpectrum(float* values);

private:
    static BeatState beat_;
    Scene scene_;
    float sceneTime_ = 0;
};
