#pragma once

#include <string>
#include <vector>

class Effect;

// A node of the effect tree: places an effect in time in its parent's local time.
class EffectInstance {
public:
    Effect* effect;                          // the definition's effect; shared, not owned
    std::vector<EffectInstance*> children;   // in addChild order; not owned
    float startTime;                         // seconds, parent's local time
    float endTime;                           // seconds, parent's local time
    std::string name;

    EffectInstance(Effect* effect, const std::string& name, float startTime, float endTime);

    // t is the parent's local time. Renders every child whose window holds the local time
    // (both ends inclusive), in list order, then sets the effect's time fields and renders it.
    void render(float t);
    // Appends without a duplicate check. The caller keeps the tree acyclic.
    void addChild(EffectInstance* child);
};
