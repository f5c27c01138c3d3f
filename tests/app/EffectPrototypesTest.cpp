// The prototype table: every effect type at its fixed index, each making objects of its own
// type, and the base class of the synced scenes not among them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/EffectPrototypes.h"
#include "app/PendingEffect.h"
#include "framework/Effect.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "support/OutputCapture.h"

namespace {

// In index order; index 0 comes with the registry.
const char* const kTypeNames[] = {
    "Effect",         "FxScriptedScene", "FxGLLayerObject", "FxRenderParticleSwarm",
    "FxAsmParticles", "FxDrawSpectrum",  "FxShellObjects",  "FxBallFuck",
    "FxSyncedTunnel", "FxJumpingBoxes",  "FxKnarkPlatta",
};

TEST(EffectPrototypesTest, EveryTypeSitsAtItsIndexAndCreatesItsOwnType) {
    EffectRegistry registry;
    registerEffectPrototypes(registry);
    ASSERT_EQ(registry.prototypeCount(), 11);

    for (int index = 0; index < 11; ++index) {
        const std::string name = kTypeNames[index];
        SCOPED_TRACE(name);
        OutputCapture capture;
        std::unique_ptr<Effect> effect = registry.create(name);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->typeName(), name);
        EXPECT_NE(effect.get(), registry.prototype(index)) << "a new object, not the prototype";
        // The trace names every prototype tried, up to and including the match.
        std::string expected;
        for (int tried = 0; tried <= index; ++tried)
            expected += "effect " + std::to_string(tried) + " : " + kTypeNames[tried] +
                        "\nname : " + name + "\n";
        EXPECT_EQ(capture.out(), expected);
        EXPECT_EQ(capture.err(), "");
    }
}

// A type whose drawing is not built yet says so at init, in one line naming the type and
// the definition; the built types print no such line.
TEST(EffectPrototypesTest, PlaceholderTypesSayTheyAreNotBuiltAtInit) {
    EffectRegistry registry;
    registerEffectPrototypes(registry);
    for (int index = 1; index < 11; ++index) {
        const std::string name = kTypeNames[index];
        SCOPED_TRACE(name);
        std::unique_ptr<Effect> effect;
        {
            OutputCapture quiet;
            effect = registry.create(name);
        }
        ASSERT_NE(effect, nullptr);
        effect->setDefinitionName("part7");
        OutputCapture capture;
        effect->init();
        const std::string line =
            "effect type " + name + " is not built yet: definition \"part7\" draws nothing\n";
        if (dynamic_cast<PendingEffect*>(effect.get()) == nullptr) {
            EXPECT_EQ(capture.out().find("not built yet"), std::string::npos) << capture.out();
        } else {
            EXPECT_EQ(capture.out(), line);
            EXPECT_EQ(capture.err(), "");
        }
    }
    // The plain placeholder, whatever types are still pending.
    PendingEffect pending("FxSomething", []() -> const ParamSpecs& {
        static const ParamSpecs none;
        return none;
    });
    pending.setDefinitionName("d");
    OutputCapture capture;
    pending.init();
    EXPECT_EQ(capture.out(), "effect type FxSomething is not built yet: definition \"d\" draws nothing\n");
}

TEST(EffectPrototypesTest, SyncedSceneBaseIsNoType) {
    EffectRegistry registry;
    registerEffectPrototypes(registry);
    OutputCapture capture;
    EXPECT_EQ(registry.create("FxSyncedScene"), nullptr);
    EXPECT_EQ(capture.err(), "Effect FxSyncedScene could not be created!\n");
}

}  // namespace
