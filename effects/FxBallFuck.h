#pragma once

#include "effects/FxSyncedScene.h"

// The object, ten times its size, swelling with the music: on every frame on which some
// band 0..15 is loud ((k + 2) * s[k] > 0.25), one vertex picked from the shared generator is
// pushed outwards with its neighbourhood, for good. The camera circles it on a wobbling
// path with a rolling up vector. A mesh without vertices is drawn as it is, untouched.
class FxBallFuck : public SyncedSceneType<FxBallFuck> {
public:
    static constexpr const char* kTypeName = "FxBallFuck";

protected:
    void setupCameras() override;
    void drawScene(const float* spectrum, float t) override;
};
