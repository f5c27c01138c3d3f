/*
 * Lists the effect prototypes in one fixed table and hands each to a registry in table order, so a
 * type's index is its table position plus one. Two types are built directly from their classes.
 * The others are PendingEffect objects that carry the type's name and its parameter table, made by
 * a function template instantiated once per name and table.
 */
#include "app/EffectPrototypes.h"

#include <memory>

#include "app/PendingEffect.h"
#include "effects/FxAsmParticlesParams.h"
#include "effects/FxBallFuckParams.h"
#include "effects/FxDrawSpectrum.h"
#include "effects/FxGLLayerObject.h"
#include "effects/FxJumpingBoxesParams.h"
#include "effects/FxKnarkPlattaParams.h"
#include "effects/FxRenderParticleSwarmParams.h"
#include "effects/FxShellObjectsParams.h"
#include "effects/FxSyncedTunnelParams.h"
#include "framework/EffectRegistry.h"
#include "scene/FxScriptedSceneParams.h"

namespace {
using Factory = std::unique_ptr<Effect> (*)();

// Default-constructs the effect type; the result is a plain factory function pointer.
template <typename T>
std::unique_ptr<Effect> make() { return std::make_unique<T>(); }

// Both the name and the table are template arguments, so each instantiation is a distinct
// argument-free function that fits the Factory type.
template <const char* Name, PendingEffect::Table Table>
std::unique_ptr<Effect> pending() { return std::make_unique<PendingEffect>(Name, Table); }

// Named arrays with static storage, because a string literal cannot be a non-type template
// argument; each pending<> instantiation refers to one of these.
constexpr char kScriptedScene[] = "FxScriptedScene";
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
    pending<kScriptedScene, fxScriptedSceneParams>,              // 1
    make<FxGLLayerObject>,                                       // 2
    pending<kRenderParticleSwarm, fxRenderParticleSwarmParams>,  // 3
    pending<kAsmParticles, fxAsmParticlesParams>,                // 4
    make<FxDrawSpectrum>,                                        // 5
    pending<kShellObjects, fxShellObjectsParams>,                // 6
    pending<kBallFuck, fxBallFuckParams>,                        // 7
    pending<kSyncedTunnel, fxSyncedTunnelParams>,                // 8
    pending<kJumpingBoxes, fxJumpingBoxesParams>,                // 9
    pending<kKnarkPlatta, fxKnarkPlattaParams>,                  // 10
};
}  // namespace

// Moving, inserting or removing a table entry changes the index of every later type. Each factory
// is called once, and its new object is passed to the registry.
void registerEffectPrototypes(EffectRegistry& registry) {
    for (Factory factory : kPrototypes) registry.registerPrototype(factory());
}
