#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/EffectInstance.h"
#include "framework/ParamTable.h"

class Effect;

// Turns type names into effects and keeps what the script builds: prototypes, named
// definitions and named instances. Owns every effect, instance and script text it creates;
// the tables hold plain pointers into that storage.
class EffectRegistry {
public:
    EffectRegistry();  // prototypes start with a plain "Effect" at index 0
    ~EffectRegistry();

    void registerPrototype(std::unique_ptr<Effect> prototype);
    // A new effect of that type, or null ("Effect <name> could not be created!" on stderr).
    // Prints the trace pair for every prototype tried.
    std::unique_ptr<Effect> create(const std::string& typeName);
    void define(const char* name, const std::string& typeName);
    void createInstance(const char* definitionName, const char* instanceName, float startTime,
                        float endTime);
    void addChild(const char* childName, const char* parentName);
    void setParameter(const char* name, const char* valueText);
    // Reads the script, initialises every definition, returns the root instance or null.
    EffectInstance* loadScript(const char* fileName);

    int prototypeCount() const { return static_cast<int>(prototypes_.size()); }
    Effect* prototype(int i) const { return prototypes_[i].get(); }
    ParamTable& definitions() { return definitions_; }
    ParamTable& instances() { return instances_; }
    const char* currentDefinition() const { return currentDefinition_; }

    // Storage for script texts: a stable copy of text that lives as long as the registry.
    const char* keepText(const std::string& text);

    // The links addChild made, by parent: each distinct child with its number of links.
    using Links = std::unordered_map<const EffectInstance*,
                                     std::vector<std::pair<const EffectInstance*, std::size_t>>>;

private:
    std::vector<std::unique_ptr<Effect>> prototypes_;
    ParamTable definitions_;  // values: Effect*
    ParamTable instances_;    // values: EffectInstance*
    const char* currentDefinition_ = nullptr;

    std::vector<std::unique_ptr<Effect>> ownedEffects_;
    std::vector<std::unique_ptr<EffectInstance>> ownedInstances_;
    std::deque<std::string> texts_;
    std::deque<float> floats_;
    std::deque<int> ints_;
    Links links_;  // mirrors the children lists of the instances above
};
