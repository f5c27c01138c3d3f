#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/MusicPlayer.h"
#include "audio/SyncRules.h"
#include "effects/CameraPath.h"
#include "framework/Effect.h"

class Material;
class MeshObject;
class ParticleCloud;
class RenderDevice;
class Texture;

// Base of the music-synced 3D scenes. init loads "object", the optional "object2" and a
// point-particle cloud, each with its material and optional texture; every frame render
// sets a 90-degree perspective, looks at the origin from the current camera path (at the
// time since the last camera switch), reads the music's spectrum and hands it with the time
// to drawScene. A scene type overrides setupCameras (its camera paths) and drawScene (how
// it places and draws the objects); see SyncedSceneType below for the rest.
//
// An object that fails to load, or has no triangles, is null and is not drawn; its type
// goes on with the rest.
class FxSyncedScene : public Effect {
public:
    static constexpr int kSpectrumSize = MusicPlayer::kSpectrumSize;  // values read per frame

    FxSyncedScene();
    ~FxSyncedScene() override;

    void init() override;
    void render() override;
    std::unique_ptr<Effect> clone() const override;
    std::string typeName() const override;
    // The parameters init reads; "object2" is required when the type draws it.
    const ParamSpecs& parameters() const override;

    // For tests and tools.
    MeshObject* getObject() const { return object.get(); }
    MeshObject* getObject2() const { return object2.get(); }
    ParticleCloud* getParticles() const { return particles.get(); }
    int getCurrentCamera() const { return currentCamera; }
    float getSwitchTime() const { return switchTime; }
    const CameraPath* getCamera(int index) const;
    int getCameraCount() const { return static_cast<int>(cameras.size()); }

protected:
    // needsObject2: the type draws "object2", so init says when the script gives none.
    FxSyncedScene(const char* typeName, bool needsObject2);
    // The table of parameters() for a type that needs "object2" or not.
    static const ParamSpecs& sceneParameters(bool needsObject2);

    // Positions and draws the scene for spectrum (kSpectrumSize values, lowest band first) at
    // effect time t. The base draws nothing.
    virtual void drawScene(const float* spectrum, float t);
    // Appends the camera paths and selects the first. The base has one, fixed at (0, 0, -40).
    virtual void setupCameras();
    // Fills values with the current player's spectrum, or zeros without a player.
    virtual void readSpectrum(float* values);

    // The shared sync rules on this scene's state.
    bool switchDue(const float* spectrum, float t) const;
    float bounceBand(int band, const float* spectrum, float t);

    std::vector<std::unique_ptr<CameraPath>> cameras;
    int currentCamera = 0;
    std::unique_ptr<MeshObject> object;   // null when it failed to load
    std::unique_ptr<MeshObject> object2;  // null when not given or failed to load
    std::unique_ptr<ParticleCloud> particles;
    BandBounceState bands;
    float switchTime = 0;

private:
    std::unique_ptr<MeshObject> loadObject(const char* parameter, const std::string& file);
    Texture* loadTexture(const std::string& file);

    const char* typeName_;
    bool needsObject2_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::unique_ptr<Texture>> textures_;
};

// The rest of a scene type: its name and its clone. A type derives from
// SyncedSceneType<Itself> (SyncedSceneType<Itself, true> when it draws "object2") and
// gives its name as kTypeName:
//
//     class FxKnarkPlatta : public SyncedSceneType<FxKnarkPlatta> {
//     public:
//         static constexpr const char* kTypeName = "FxKnarkPlatta";
//     protected:
//         void setupCameras() override;
//         void drawScene(const float* spectrum, float t) override;
//     };
template <typename Type, bool NeedsObject2 = false>
class SyncedSceneType : public FxSyncedScene {
public:
    SyncedSceneType() : FxSyncedScene(Type::kTypeName, NeedsObject2) {}
    std::unique_ptr<Effect> clone() const override { return std::make_unique<Type>(); }
};
