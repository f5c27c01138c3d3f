/*
 * Checks ParamTable, a fixed table of up to kCapacity name and pointer pairs, searched by exact
 * name with the first match winning. It also checks the Effect parameter API, which keeps one such
 * table per kind: float, int and text. A failed lookup writes one not-found line to the error
 * stream and returns null, and Effect's require and string getters turn that into 0 or an empty
 * string. Cue timing and the base clone are checked last.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/Effect.h"
#include "framework/Output.h"
#include "framework/ParamTable.h"
#include "support/OutputCapture.h"

namespace {

TEST(ParamTable, FirstMatchWinsAndMissingNamesAreReported) {
    int a = 1, b = 2, c = 3;
    ParamTable table;
    // add returns 0 even for a name already present. The duplicate is stored, so count reaches 3
    // and find returns the first index.
    EXPECT_EQ(table.add("speed", &a), 0);
    EXPECT_EQ(table.add("size", &b), 0);
    EXPECT_EQ(table.add("speed", &c), 0);
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(table.find("speed"), 0);
    EXPECT_EQ(table.find("size"), 1);
    EXPECT_EQ(table.find("Speed"), -1);  // case-sensitive
    EXPECT_EQ(table.find("spee"), -1);   // whole names only

    OutputCapture capture;
    EXPECT_EQ(table.lookup("speed"), &a);
    // A hit prints nothing; only a miss reports, on the error stream, followed by a blank line.
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(table.lookup("colour"), nullptr);
    EXPECT_EQ(capture.err(), "Could not find value for parameter colour\n\n");
    EXPECT_EQ(capture.out(), "");
}

TEST(ParamTable, LongNameIsPrintedWhole) {
    ParamTable table;
    const std::string name(300, 'n');
    OutputCapture capture;
    EXPECT_EQ(table.lookup(name.c_str()), nullptr);
    // The whole 300-character name appears in the message, so it is not cut to a fixed length.
    EXPECT_EQ(capture.err(), "Could not find value for parameter " + name + "\n\n");
}

TEST(ParamTable, HoldsExactly256Entries) {
    ParamTable table;
    // Static storage keeps the values and name strings alive for as long as the table may point at
    // them.
    static float values[ParamTable::kCapacity + 1];
    static std::string names[ParamTable::kCapacity + 1];
    OutputCapture capture;
    for (int i = 0; i < ParamTable::kCapacity; ++i) {
        names[i] = "p" + std::to_string(i);
        ASSERT_EQ(table.add(names[i].c_str(), &values[i]), 0);
    }
    EXPECT_EQ(capture.err(), "");
    names[256] = "extra";
    // The extra add returns -1 with a message, leaving count at 256 and every earlier entry still
    // reachable.
    EXPECT_EQ(table.add(names[256].c_str(), &values[256]), -1);
    EXPECT_EQ(capture.err(), "parameter could not be set!\n\n");
    EXPECT_EQ(table.count(), ParamTable::kCapacity);
    EXPECT_EQ(table.find("extra"), -1);
    EXPECT_EQ(table.lookup("p255"), &values[255]);
}

TEST(EffectParams, LaterValueReplacesEarlierAndKeepsTheFirstName) {
    Effect effect;
    float first = 1, second = 2;
    const char* firstName = "speed";
    std::string secondName = "speed";
    effect.setFloatParam(firstName, &first);
    // Setting an existing name replaces its value pointer in place, so there is still one entry,
    // named by the first name given.
    effect.setFloatParam(secondName.c_str(), &second);
    EXPECT_EQ(effect.floatParams.count(), 1);
    EXPECT_EQ(effect.floatParams.entry(0).name, firstName);
    EXPECT_EQ(effect.getFloatParam("speed"), &second);
}

TEST(EffectParams, EachKindIsLookedUpInItsOwnTable) {
    Effect effect;
    float f = 1.5f;
    int i = 7;
    effect.setFloatParam("x", &f);
    // A float and a text parameter can share the name x because each kind has its own table.
    effect.setTextParam("x", "sin(t)");
    effect.setIntParam("n", &i);

    OutputCapture capture;
    EXPECT_EQ(effect.getFloatParam("x"), &f);
    EXPECT_STREQ(effect.getTextParam("x"), "sin(t)");
    EXPECT_EQ(effect.getIntParam("n"), &i);
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(effect.getIntParam("x"), nullptr);
    EXPECT_EQ(capture.err(), "Could not find value for parameter x\n\n");
}

TEST(EffectParams, MissingValuesReadAsEmptyOrZeroWithOneMessage) {
    Effect effect;
    float f = 2.5f;
    int i = -4;
    effect.setFloatParam("speed", &f);
    effect.setIntParam("count", &i);

    OutputCapture capture;
    bool found = false;
    EXPECT_EQ(effect.requireFloat("speed", &found), 2.5f);
    EXPECT_TRUE(found);
    EXPECT_EQ(effect.requireInt("count", &found), -4);
    EXPECT_TRUE(found);
    EXPECT_EQ(capture.err(), "");

    const std::string message = "Could not find value for parameter gone\n\n";
    capture.clear();
    // A miss returns 0 and sets found to false, even when found was true before, as the next check
    // shows.
    EXPECT_EQ(effect.requireFloat("gone", &found), 0.0f);
    EXPECT_FALSE(found);
    EXPECT_EQ(capture.err(), message);

    capture.clear();
    found = true;
    EXPECT_EQ(effect.requireInt("gone", &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(capture.err(), message);

    capture.clear();
    // The text getter turns a miss into an empty string while still reporting it once.
    EXPECT_EQ(effect.getTextParamString("gone"), "");
    EXPECT_EQ(capture.err(), message);
}

TEST(EffectTimeToNextCue, FirstCueStrictlyAfterLocalTime) {
    Effect effect;
    EXPECT_GT(effect.timeToNextCue(), 1e30f);  // no cues: a very large time
    // Traced: at local time 2 the first cue after it is 4, giving 2. At 0.5 the next cue is 1,
    // giving 0.5. At 4 no cue is strictly later, so the no-cue value comes back.
    effect.cueTimes = {1.0f, 2.0f, 4.0f};
    effect.localTime = 2.0f;
    EXPECT_FLOAT_EQ(effect.timeToNextCue(), 2.0f);
    effect.localTime = 0.5f;
    EXPECT_FLOAT_EQ(effect.timeToNextCue(), 0.5f);
    effect.localTime = 4.0f;
    EXPECT_GT(effect.timeToNextCue(), 1e30f);
}

TEST(EffectBase, CloneIsAFreshPlainEffect) {
    Effect effect;
    float f = 1;
    effect.setFloatParam("a", &f);
    effect.localTime = 3;
    // The base clone starts fresh, with no parameters and local time 0, whatever the source held.
    std::unique_ptr<Effect> copy = effect.clone();
    EXPECT_EQ(copy->typeName(), "Effect");
    EXPECT_EQ(copy->floatParams.count(), 0);
    EXPECT_EQ(copy->localTime, 0.0f);
}

}  // namespace
