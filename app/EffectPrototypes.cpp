#include "app/EffectPrototypes.h"

#include <memory>

#include "effects/FxAsmParticles.h"
#include "effects/FxBallFuck.h"
#include "effects/FxDrawSpectrum.h"
#include "effects/FxGLLayerObject.h"
#include "effects/FxJumpingBoxes.h"
#include "effects/FxKnarkPlatta.h"
#include "effects/FxRenderParticleSwarm.h"
#include "effects/FxShellObjects.h"
#include "effects/FxSyncedTunnel.h"
#include "framework/EffectRegistry.h"
#include "scene/FxScriptedScene.h"

namespace {
using Factory = std::unique_ptr<Effect> (*)();

template <typename T>
std::unique_ptr<Effect> make() { return std::make_unique<T>(); }

// The one prototype table: position + 1 is the type's index ("Effect" is index 0).
constexpr Factory kPrototypes[] = {
    make<FxScriptedScene>,           // 1
    make<FxGLLayerObject>,           // 2
    make<FxRenderParticleSwarm>,     // 3
    make<FxAsmParticles>,            // 4
    make<FxDrawSpectrum>,            // 5
    make<FxShellObjects>,            // 6
    make<FxBallFuck>,                // 7
    make<FxSyncedTunnel>,            // 8
    make<FxJumpingBoxes>,            // 9
    make<FxKnarkPlatta>,             // 10
};
}  // namespace

void registerEffectPrototypes(EffectRegistry& registry) {
    for (Factory factory : kPrototypes) registry.registerPrototype(factory());
}
