#pragma once

#include "effects/FxSyncedScene.h"

// Sixteen copies of the object nested like shells (scaled 10 to 40), one per spectrum band,
// each bobbing up when its band kicks and swinging about the vertical axis at its own rate,
// inside object2 scaled 50, around a particle column that bursts sideways on bass. On bass
// the view cuts to a random one of seven camera paths, at most once per 1.2 s. Without
// "object2" everything else is drawn (init says so).
class FxShellObjects : public SyncedSceneType<FxShellObjects, true> {
public:
    static constexpr const char* kTypeName = "FxShellObjects";

protected:
    void setupCameras() override;
    void drawScene(const float* spectrum, float t) override;
};
