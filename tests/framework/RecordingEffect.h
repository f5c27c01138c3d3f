#pragma once
// Test effects for the framework tests: an effect type that logs init and every render
// with the time fields it was given, and helpers shared by the framework test programs.

#include <memory>
#include <string>
#include <vector>

#include "framework/Effect.h"
#include "framework/Output.h"

struct RenderCall {
    const Effect* effect;
    float startTime;
    float endTime;
    float localTime;
};

// One log per test program; tests clear it in their set-up.
inline std::vector<RenderCall>& renderLog() {
    static std::vector<RenderCall> log;
    return log;
}

// Registered as "FxRecord": init traces "init <definition>\n" so its place among the
// loader's trace lines shows; render appends to renderLog().
class RecordingEffect : public Effect {
public:
    int initCount = 0;
    void init() override {
        ++initCount;
        Output::trace("init %s\n", definitionName());
    }
    void render() override { renderLog().push_back({this, startTime, endTime, localTime}); }
    std::unique_ptr<Effect> clone() const override { return std::make_unique<RecordingEffect>(); }
    std::string typeName() const override { return "FxRecord"; }
};
