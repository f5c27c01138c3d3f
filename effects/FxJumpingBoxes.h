#pragma once

#include "effects/FxSyncedScene.h"

// Sixteen copies of the object in a row (x = -40 .. 35), one per spectrum band, each
// bouncing up with its band and spinning as it flies, over a mirror row bouncing down. On
// bass the view cuts to the next of four camera paths, at most once per 1.2 s.
class FxJumpingBoxes : public SyncedSceneType<FxJumpingBoxes> {
public:
    static constexpr const char* kTypeName = "FxJumpingBoxes";

protected:
    void setupCameras() override;
    void drawScene(const float* spectrum, float t) override;
};
