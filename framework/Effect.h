#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ParamSpec.h"
#include "framework/ParamTable.h"

// Base of every visual effect: three parameter tables that the script fills before init(),
// and the time window and local time of the instance currently rendering it.
// Per frame: the owning EffectInstance sets startTime/endTime/localTime, then calls render().
class Effect {
public:
    float startTime = 0;  // seconds, instance start in the parent's local time
    float endTime = 0;    // seconds, instance end in the parent's local time
    float localTime = 0;  // seconds since the instance's start
    std::vector<float> cueTimes;  // ascending when used; nothing fills it
    ParamTable floatParams;       // values point to float
    ParamTable intParams;         // values point to int
    ParamTable textParams;        // values point to zero-terminated text

    Effect() = default;
    virtual ~Effect() = default;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // Slot 0: read parameters, load resources, compile expressions. Called once.
    virtual void init() {}
    // Slot 1: draw at localTime.
    virtual void render() {}
    // Slot 2: a new, default-constructed object of the same concrete type.
    virtual std::unique_ptr<Effect> clone() const { return std::make_unique<Effect>(); }
    // Slot 3: the registered type name.
    virtual std::string typeName() const { return "Effect"; }
    // Slot 4: first cue after localTime minus localTime; a very large time when there is none.
    virtual float timeToNextCue();
    // Slots 5 and 6: part of the interface only.
    virtual void reservedText(std::string) {}
    virtual bool reservedTextCheck(std::string) { return true; }
    // Every parameter this type reads (the plain Effect reads none). A static table: the
    // same for every object of the type, prototypes included.
    virtual const ParamSpecs& parameters() const;

    // Replace the first entry of that name in its table, or add one.
    void setFloatParam(const char* name, float* value);
    void setIntParam(const char* name, int* value);
    void setTextParam(const char* name, const char* value);
    // Pointer or null (with the lookup message on stderr).
    float* getFloatParam(const char* name) const;
    int* getIntParam(const char* name) const;
    const char* getTextParam(const char* name) const;
    // The text, or "" when missing (the lookup message is written once).
    std::string getTextParamString(const char* name) const;
    float getLocalTime() const { return localTime; }

    // The one way to read a number the effect needs: the value, or 0 when the script did
    // not set it (the lookup message is written and *found, when given, becomes false).
    float requireFloat(const char* name, bool* found = nullptr) const;
    int requireInt(const char* name, bool* found = nullptr) const;

    // Name of the script definition this effect was created for ("" for prototypes);
    // used in diagnostics.
    const char* definitionName() const { return definitionName_ ? definitionName_ : ""; }
    void setDefinitionName(const char* name) { definitionName_ = name; }

    // Tests: called with every parameter read through the accessors above (table: Number
    // for floats, Integer for integers, Text for texts); null turns it off.
    using ParamReadObserver = void (*)(void* context, const Effect& effect, const char* name,
                                       ParamKind table);
    static void setParamReadObserver(ParamReadObserver observer, void* context);

private:
    const char* definitionName_ = nullptr;  // not owned
};
