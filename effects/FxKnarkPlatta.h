#pragma once

#include "effects/FxSyncedScene.h"

// Two flat 10 x 10 grids of small copies of the object, left and right of the view axis
// (x from +-10 to +-28, y from -10 to 8, z = 0), all tilted about X by 500 degrees per unit
// of spectrum band 1. One fixed camera 20 units back.
class FxKnarkPlatta : public SyncedSceneType<FxKnarkPlatta> {
public:
    static constexpr const char* kTypeName = "FxKnarkPlatta";

protected:
    void setupCameras() override;
    void drawScene(const float* spectrum, float t) override;
};
