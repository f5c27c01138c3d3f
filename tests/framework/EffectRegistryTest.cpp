/*
 * Checks EffectRegistry through its printed output. create() tries the prototypes in order and
 * clones the one whose type name matches. setParameter() picks a float, int or text binding on the
 * current definition from the value's first character. define() and createInstance() store named
 * entries in fixed-capacity tables, and addChild() links instances but refuses cycles and any link
 * that would push one frame past 65536 renders. OutputCapture collects standard output and error
 * so each message can be compared exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/Effect.h"
#include "framework/EffectInstance.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "tests/framework/RecordingEffect.h"
#include "support/OutputCapture.h"

namespace {

// A second prototype type whose clone returns a new OtherEffect, so create() and define() can be
// seen handing back copies rather than the prototype itself.
class OtherEffect : public Effect {
public:
    std::unique_ptr<Effect> clone() const override { return std::make_unique<OtherEffect>(); }
    std::string typeName() const override { return "FxOther"; }
};

// The tables hold untyped pointers, so these helpers cast back to what each one stores:
// definitions hold effects and instances hold EffectInstance nodes.
Effect* definition(EffectRegistry& registry, const char* name) {
    return static_cast<Effect*>(registry.definitions().lookup(name));
}

EffectInstance* instance(EffectRegistry& registry, const char* name) {
    return static_cast<EffectInstance*>(registry.instances().lookup(name));
}

TEST(EffectRegistryCreate, TracesEveryPrototypeTriedUpToTheMatch) {
    EffectRegistry registry;
    // RecordingEffect becomes prototype 1 and OtherEffect prototype 2; the trace below shows a
    // plain Effect already sitting at index 0.
    registry.registerPrototype(std::make_unique<RecordingEffect>());
    registry.registerPrototype(std::make_unique<OtherEffect>());

    OutputCapture capture;
    std::unique_ptr<Effect> made = registry.create("FxRecord");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->typeName(), "FxRecord");
    EXPECT_NE(made.get(), registry.prototype(1));
    // One trace pair is printed for each prototype tried, including the one that matches, and none
    // after the match. Here that is index 0 (typeName Effect) and then index 1.
    EXPECT_EQ(capture.out(),
              "effect 0 : Effect\nname : FxRecord\n"
              "effect 1 : FxRecord\nname : FxRecord\n");
    EXPECT_EQ(capture.err(), "");
}

TEST(EffectRegistryCreate, UnknownTypeTracesAllPrototypesThenFails) {
    const std::string longName(120, 'X');
    // Matching is exact. A different case, a trailing space or a 120-character name each miss all
    // three prototypes, and the long name is still printed whole.
    for (const std::string& type : {std::string("fxother"), std::string("FxOther "), longName}) {
        SCOPED_TRACE(type);
        EffectRegistry registry;
        registry.registerPrototype(std::make_unique<RecordingEffect>());
        registry.registerPrototype(std::make_unique<OtherEffect>());
        OutputCapture capture;
        EXPECT_EQ(registry.create(type), nullptr);
        EXPECT_EQ(capture.out(), "effect 0 : Effect\nname : " + type + "\n" +
                                     "effect 1 : FxRecord\nname : " + type + "\n" +
                                     "effect 2 : FxOther\nname : " + type + "\n");
        // The failure line goes to the error stream only after all three prototypes have been
        // traced.
        EXPECT_EQ(capture.err(), "Effect " + type + " could not be created!\n");
    }
}

// Value texts after the ":" of a parameter line named speed, and what they bind.
struct ValueCase {
    const char* text;
    char kind;  // 'f' float, 'i' int, 't' text
    float floatValue;
    int intValue;
    const char* textValue;
    // Exactly what setParameter must print on standard output. Int bindings echo name = value,
    // while float and text bindings print nothing.
    const char* out;
};

// Rules traced by these cases: a leading digit parses a decimal prefix and stops at the first
// character that cannot continue it, so 12abc gives 12, 0.25e1x gives 2.5, 7e+ gives 7 and 0x10
// gives 0. A leading % parses an int after optional spaces, and gives 0 when no digits follow.
// Anything else, even -2 or .5, binds text, and a leading quote is dropped together with the last
// character.
const ValueCase kValueCases[] = {
    {"2", 'f', 2.0f, 0, nullptr, ""},
    {"12abc", 'f', 12.0f, 0, nullptr, ""},
    {"0.25e1x", 'f', 2.5f, 0, nullptr, ""},
    {"0x10", 'f', 0.0f, 0, nullptr, ""},  // decimal only
    {"7e+", 'f', 7.0f, 0, nullptr, ""},
    {"%2", 'i', 0, 2, nullptr, "speed = 2\n"},
    {"% -17xyz", 'i', 0, -17, nullptr, "speed = -17\n"},
    {"%abc", 'i', 0, 0, nullptr, "speed = 0\n"},
    {"-2", 't', 0, 0, "-2", ""},
    {".5", 't', 0, 0, ".5", ""},
    {"\"two words\"", 't', 0, 0, "two words", ""},
    {"\"abc", 't', 0, 0, "ab", ""},
    {"\"", 't', 0, 0, "", ""},
    {"sin(t)*0.5  ", 't', 0, 0, "sin(t)*0.5  ", ""},
};

TEST(EffectRegistrySetParameter, ValueKindIsDecidedByTheFirstCharacter) {
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.text);
        EffectRegistry registry;
        // setParameter binds to the most recent definition, which here is d, a clone of the plain
        // Effect.
        registry.define("d", "Effect");
        Effect* effect = definition(registry, "d");
        ASSERT_NE(effect, nullptr);

        std::string text = c.text;  // the registry must keep its own copy
        OutputCapture capture;
        registry.setParameter("speed", text.c_str());
        // Overwriting the caller's buffer after the call shows the bound text is a copy, not a
        // pointer into that string.
        text.assign(text.size(), '?');
        EXPECT_EQ(capture.out(), c.out);
        EXPECT_EQ(capture.err(), "");

        // Exactly one of the three kind tables gains an entry, and the other two stay empty.
        EXPECT_EQ(effect->floatParams.count(), c.kind == 'f' ? 1 : 0);
        EXPECT_EQ(effect->intParams.count(), c.kind == 'i' ? 1 : 0);
        EXPECT_EQ(effect->textParams.count(), c.kind == 't' ? 1 : 0);
        if (c.kind == 'f') {
            EXPECT_EQ(*effect->getFloatParam("speed"), c.floatValue);
        } else if (c.kind == 'i') {
            EXPECT_EQ(*effect->getIntParam("speed"), c.intValue);
        } else if (c.kind == 't') {
            EXPECT_STREQ(effect->getTextParam("speed"), c.textValue);
        }
    }
}

TEST(EffectRegistrySetParameter, MissingValueOrDefinitionBindsNothing) {
    EffectRegistry registry;
    OutputCapture capture;
    // With no definition yet, the current name is empty, so the lookup message names nothing.
    registry.setParameter("speed", "2");  // before any definition
    EXPECT_EQ(capture.err(), "Could not find value for parameter \n\n");

    registry.define("d", "Effect");
    capture.clear();
    // A null value is refused with the type error before any table is touched.
    registry.setParameter("speed", nullptr);
    EXPECT_EQ(capture.err(), "parameter type error!!!!\n");
    Effect* effect = definition(registry, "d");
    EXPECT_EQ(effect->floatParams.count() + effect->intParams.count() +
                  effect->textParams.count(), 0);

    // An unknown type still makes the name current but stores no effect. The next setParameter
    // therefore fails its lookup and echoes nothing, even for an int.
    registry.define("broken", "NoSuchType");
    EXPECT_STREQ(registry.currentDefinition(), "broken");
    capture.clear();
    registry.setParameter("speed", "%3");
    EXPECT_EQ(capture.out(), "");
    EXPECT_EQ(capture.err(), "Could not find value for parameter broken\n\n");
}

TEST(EffectRegistrySetParameter, ValuesStayValidAsMoreAreAdded) {
    EffectRegistry registry;
    registry.define("d", "Effect");
    OutputCapture capture;
    // Each name gets one binding in each of the three tables, 200 per table, which stays within
    // the 256 capacity. The reads afterwards check that earlier bindings still yield their values
    // after all the later additions.
    for (int i = 0; i < 200; ++i) {
        const std::string name = "p" + std::to_string(i);
        registry.setParameter(name.c_str(), std::to_string(i).c_str());
        registry.setParameter(name.c_str(), ("%" + std::to_string(i)).c_str());
        registry.setParameter(name.c_str(), ("t" + std::to_string(i)).c_str());
    }
    Effect* effect = definition(registry, "d");
    for (int i = 0; i < 200; ++i) {
        const std::string name = "p" + std::to_string(i);
        ASSERT_EQ(*effect->getFloatParam(name.c_str()), static_cast<float>(i));
        ASSERT_EQ(*effect->getIntParam(name.c_str()), i);
        ASSERT_EQ(effect->getTextParam(name.c_str()), "t" + std::to_string(i));
    }
}

TEST(EffectRegistryDefine, StoresNamedCloneAndItsName) {
    EffectRegistry registry;
    registry.registerPrototype(std::make_unique<OtherEffect>());
    // Prototype 1 is OtherEffect here, since index 0 holds the plain Effect.
    OutputCapture capture;
    std::string name = "sky";
    registry.define(name.c_str(), "FxOther");
    // Changing the caller's string afterwards shows that the stored definition keeps its own copy
    // of the name.
    name = "xxx";
    Effect* effect = definition(registry, "sky");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->typeName(), "FxOther");
    EXPECT_NE(effect, registry.prototype(1));
    EXPECT_STREQ(effect->definitionName(), "sky");
    EXPECT_STREQ(registry.currentDefinition(), "sky");

    registry.define("sky", "Effect");  // duplicate: stored, but lookups find the first
    EXPECT_EQ(registry.definitions().count(), 2);
    EXPECT_EQ(definition(registry, "sky"), effect);
}

TEST(EffectRegistryDefine, FullTablesDropTheEntry) {
    EffectRegistry registry;
    OutputCapture capture;
    // Fills both the definition and instance tables to ParamTable::kCapacity with no error
    // reported.
    for (int i = 0; i < ParamTable::kCapacity; ++i) {
        const std::string name = "d" + std::to_string(i);
        registry.define(name.c_str(), "Effect");
        registry.createInstance(name.c_str(), ("i" + std::to_string(i)).c_str(), 0, 1);
    }
    ASSERT_EQ(capture.err(), "");
    registry.define("last", "Effect");
    // The extra definition is dropped with the table-full message, yet it still becomes the
    // current definition.
    EXPECT_EQ(capture.err(), "parameter could not be set!\n\n");
    EXPECT_EQ(registry.definitions().count(), ParamTable::kCapacity);
    EXPECT_STREQ(registry.currentDefinition(), "last");

    capture.clear();
    // The instance table refuses its extra entry the same way, even though definition d0 exists.
    registry.createInstance("d0", "extra", 0, 1);
    EXPECT_EQ(capture.err(), "parameter could not be set!\n\n");
    EXPECT_EQ(registry.instances().count(), ParamTable::kCapacity);
}

TEST(EffectRegistryCreateInstance, NeedsAnExistingDefinition) {
    EffectRegistry registry;
    registry.define("d", "Effect");
    OutputCapture capture;
    // The arguments are the definition name, instance name, start and end; an unknown definition
    // adds no instance.
    registry.createInstance("nope", "a", 0, 1);
    EXPECT_EQ(capture.err(), "Could not find value for parameter nope\n\n");
    EXPECT_EQ(registry.instances().count(), 0);

    std::string name = "a";
    registry.createInstance("d", name.c_str(), -5, 5);
    name = "z";
    EffectInstance* node = instance(registry, "a");
    ASSERT_NE(node, nullptr);
    // The node points at the stored definition itself, not a clone, and keeps the negative start
    // exactly as given.
    EXPECT_EQ(node->effect, definition(registry, "d"));
    EXPECT_EQ(node->name, "a");
    EXPECT_EQ(node->startTime, -5.0f);
    EXPECT_EQ(node->endTime, 5.0f);
}

TEST(EffectRegistryAddChild, ReportsMissingChildBeforeMissingParent) {
    EffectRegistry registry;
    registry.define("d", "Effect");
    registry.createInstance("d", "a", 0, 1);
    OutputCapture capture;
    // The arguments are child then parent. The child is looked up first, and when both are missing
    // each miss is reported with its own message.
    registry.addChild("x", "y");
    EXPECT_EQ(capture.err(), "Could not find value for parameter x\n\n"
                             "Could not find value for parameter y\n\n");
    capture.clear();
    // A missing parent leaves the graph unchanged even though the child was found.
    registry.addChild("a", "y");
    EXPECT_EQ(capture.err(), "Could not find value for parameter y\n\n");
    EXPECT_TRUE(instance(registry, "a")->children.empty());
}

TEST(EffectRegistryAddChild, RejectsLinksThatCloseACycle) {
    // Tree a -> b -> c, and d beside it; then each case tries one more link.
    const struct {
        const char* child;
        const char* parent;
        bool accepted;
    } cases[] = {
        {"a", "a", false},
        {"a", "b", false},
        {"a", "c", false},
        {"b", "c", false},
        {"c", "a", true},   // a second path to c: allowed
        {"c", "b", true},   // the same child twice: allowed
        {"d", "c", true},
        {"c", "d", true},
    };
    // A link is refused when the child is the parent itself or one of its ancestors; here a is
    // above b and c, and b is above c. Links that only add a second path or repeat a child are
    // kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.child) + " to " + c.parent);
        EffectRegistry registry;
        registry.define("e", "Effect");
        // Every case builds a fresh registry, so accepted links never carry over into the next
        // case.
        for (const char* name : {"a", "b", "c", "d"}) registry.createInstance("e", name, 0, 1);
        registry.addChild("b", "a");
        registry.addChild("c", "b");

        OutputCapture capture;
        EffectInstance* parent = instance(registry, c.parent);
        // The child count is taken before the attempt so a refused link can be shown to add
        // nothing.
        const std::size_t before = parent->children.size();
        registry.addChild(c.child, c.parent);
        if (c.accepted) {
            EXPECT_EQ(capture.err(), "");
            ASSERT_EQ(parent->children.size(), before + 1);
            EXPECT_EQ(parent->children.back(), instance(registry, c.child));
        } else {
            EXPECT_EQ(capture.err(), std::string("addChild ") + c.child + " to " + c.parent +
                                         " rejected: it would make " + c.child +
                                         " its own ancestor\n");
            EXPECT_EQ(parent->children.size(), before);
        }
    }
}

TEST(EffectRegistryAddChild, RejectsLinksThatWouldStallAFrame) {
    // A chain where every link is made twice doubles the renders per frame at each level.
    EffectRegistry registry;
    registry.registerPrototype(std::make_unique<RecordingEffect>());
    registry.define("e", "FxRecord");
    const int levels = 20;
    for (int i = 0; i <= levels; ++i) {
        registry.createInstance("e", ("n" + std::to_string(i)).c_str(), 0, 1);
    }
    OutputCapture capture;
    // Links are made from the top down. When n16 reaches n15, the tree under n0 already renders
    // 65535, and each of n15's 2^15 appearances would add n16, so both attempts fail. n16 stays
    // detached, so the links below it pass, leaving its subtree at 2^5 - 1 = 31 renders.
    for (int i = 0; i < levels; ++i) {
        const std::string child = "n" + std::to_string(i + 1), parent = "n" + std::to_string(i);
        registry.addChild(child.c_str(), parent.c_str());
        registry.addChild(child.c_str(), parent.c_str());
    }
    // Levels n0..n15 doubled render 2^16 - 1 effects; the first link below n15 would pass 65536.
    const std::string refused = "addChild n16 to n15 rejected: more than 65536 effects would "
                                "render in one frame\n";
    EXPECT_EQ(capture.err(), refused + refused);
    EXPECT_TRUE(instance(registry, "n15")->children.empty());
    EXPECT_EQ(instance(registry, "n16")->children.size(), 2u);  // its own subtree is small

    renderLog().clear();
    // Rendering n0 at 0.5, inside every 0..1 window, confirms that the refused links stored
    // nothing: exactly 65535 renders.
    instance(registry, "n0")->render(0.5f);
    EXPECT_EQ(renderLog().size(), 65535u);
    renderLog().clear();
}

TEST(EffectRegistryAddChild, RepeatedLinksAreCountedWithoutRewalkingThem) {
    // Eight parents each link one leaf up to the limit: half a million lines that used to
    // walk every link made so far, each.
    EffectRegistry registry;
    registry.define("e", "Effect");
    registry.createInstance("e", "leaf", 0, 1);
    registry.createInstance("e", "top", 0, 1);
    const int parents = 8;
    OutputCapture capture;
    std::string refused;
    for (int p = 0; p < parents; ++p) {
        const std::string parent = "p" + std::to_string(p);
        registry.createInstance("e", parent.c_str(), 0, 1);
        // The inclusive bound gives 65536 attempts per parent. A parent renders itself plus one
        // leaf per link, so 65535 links reach the 65536 limit exactly and the final attempt is
        // refused.
        for (int i = 0; i <= 65535; ++i) registry.addChild("leaf", parent.c_str());
        refused += "addChild leaf to " + parent +
                   " rejected: more than 65536 effects would render in one frame\n";
        EXPECT_EQ(instance(registry, parent.c_str())->children.size(), 65535u) << parent;
    }
    // A parent full of links still counts as 65536 renders below a new node.
    registry.addChild("leaf", "top");
    // top already renders itself and one leaf, so adding p0's 65536 renders would make 65538.
    registry.addChild("p0", "top");
    refused += "addChild p0 to top rejected: more than 65536 effects would render in one frame\n";
    EXPECT_EQ(capture.err(), refused);
    EXPECT_EQ(instance(registry, "top")->children.size(), 1u);
    // The refused link left nothing behind: top under p0 is too many renders, not a cycle.
    capture.clear();
    // p0 already renders 65536, so hanging top's two more renders under it exceeds the limit.
    registry.addChild("top", "p0");
    EXPECT_EQ(capture.err(),
              "addChild top to p0 rejected: more than 65536 effects would render in one frame\n");
}

}  // namespace
