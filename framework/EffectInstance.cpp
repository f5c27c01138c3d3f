/*
 * Renders one node of the effect tree: first each child whose time window holds the node's local
 * time, then the node's own effect with its window and local time set.
 */
#include "framework/EffectInstance.h"

#include <vector>

#include "framework/Effect.h"

EffectInstance::EffectInstance(Effect* effect_, const std::string& name_, float startTime_,
                               float endTime_)
    : effect(effect_), startTime(startTime_), endTime(endTime_), name(name_) {}

void EffectInstance::render(float t) {
    // Converts to this node's local time, which is the time the children's windows use: a child at
    // 2..4 under a node starting at 10 runs from t 12 to 14.
    const float local = t - startTime;
    // Indexed loop over the children: nothing here may allocate.
    const std::size_t n = children.size();
    for (std::size_t i = 0; i < n; ++i) {
        EffectInstance* child = children[i];
        if (child->startTime <= local && local <= child->endTime) child->render(local);
    }
    // A node without an effect still renders its children and so acts only as a group.
    if (!effect) return;
    effect->startTime = startTime;
    effect->endTime = endTime;
    effect->localTime = t - startTime;
    effect->render();
}

void EffectInstance::addChild(EffectInstance* child) { children.push_back(child); }
