#include "app/EffectPrototypes.h"

#include <memory>

#include "app/PendingEffect.h"
#include "effects/FxDrawSpectrum.h"
#include "effects/FxGLLayerObject.h"
#include "framework/EffectRegistry.h"
#include "scene/FxScriptedScene.h"

namespace {
using Factory = std::unique_ptr<Effect> (*)();

template <typename T>
std::unique_ptr<Effect> make() { return std::make_unique<T>(); }

template <const char* Name>
std::unique_ptr<Effect> pending() { return std::make_unique<PendingEffect>(Name); }

constexpr char kGLLayerObject[] = "FxGLLayerObject";
constexpr char kRenderParticleSwarm[] = "FxRenderParticleSwarm";
constexpr char kAsmParticles[] = "FxAsmParticles";
constexpr char kDrawSpectrum[] = "FxDrawSpectrum";
constexpr char kShellObjects[] = "FxShellObjects";
constexpr char kBallFuck[] = "FxBallFuck";
constexpr char kSyncedTunnel[] = "FxSyncedTunnel";
constexpr char kJumpingBoxes[] = "FxJumpingBoxes";
constexpr char kKnarkPlatta[] = "FxKnarkPlatta";

// The one prototype table: position + 1 is the type's index ("Effect" is index 0).
constexpr Factory kPrototypes[] = {
    make<FxScriptedScene>,           // 1
    make<FxGLLayerObject>,           // 2
    pending<kRenderParticleSwarm>,   // 3
    pending<kAsmParticles>,          // 4
    make<FxDrawSpectrum>,            // 5
    pending<kShellObjects>,          // 6
    pending<kBallFuck>,              // 7
    pending<kSyncedTunnel>,          // 8
    pending<kJumpingBoxes>,          // 9
    pending<kKnarkPlatta>,           // 10
};
}  // namespace

void registerEffectPrototypes(EffectRegistry& registry) {
    for (Factory factory : kPrototypes) registry.registerPrototype(factory());
}
