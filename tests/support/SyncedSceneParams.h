#pragma once
// The parameters every synced scene and the tunnel read, held together so that the effect's
// pointers into them stay valid while it runs. Tests and benchmarks set the fields they
// care about, then give() hands every one of them to an effect before its init().

#include <string>

#include "effects/FxSyncedScene.h"

struct SyncedSceneParams {
    std::string object, textureFilename, mode = "additive", particleFilename, pmode = "additive";
    std::string object2, textureFilename2, mode2;
    int numParticles = 12;
    float particleSize = 1;
    int depth = 1;
    float length = 40, speed = 0, radius = 5, n = 4;
    int pDepth = 3;
    float pSpeed = 1, pRadius = 2;

    void give(FxSyncedScene& effect) {
        effect.setTextParam("object", object.c_str());
        effect.setTextParam("textureFilename", textureFilename.c_str());
        effect.setTextParam("mode", mode.c_str());
        effect.setTextParam("particleFilename", particleFilename.c_str());
        effect.setIntParam("numParticles", &numParticles);
        effect.setFloatParam("particleSize", &particleSize);
        effect.setTextParam("pmode", pmode.c_str());
        effect.setTextParam("object2", object2.c_str());
        effect.setTextParam("textureFilename2", textureFilename2.c_str());
        effect.setTextParam("mode2", mode2.c_str());
        effect.setIntParam("depth", &depth);
        effect.setFloatParam("length", &length);
        effect.setFloatParam("speed", &speed);
        effect.setFloatParam("radius", &radius);
        effect.setFloatParam("n", &n);
        effect.setIntParam("pDepth", &pDepth);
        effect.setFloatParam("pSpeed", &pSpeed);
        effect.setFloatParam("pRadius", &pRadius);
    }
};
