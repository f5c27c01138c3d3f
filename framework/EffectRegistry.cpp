#include "framework/EffectRegistry.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "framework/Effect.h"
#include "framework/Output.h"
#include "framework/ScriptReader.h"
#include "framework/ScriptTokenizer.h"

namespace {
// More renders than this in one frame would stall the show: an addChild that allows them
// is refused, like one that closes a cycle.
constexpr std::size_t kMaxRendersPerFrame = 65536;

// Effect renders in one frame under node, itself included, if every window were open;
// capped at kMaxRendersPerFrame + 1. counted remembers nodes already summed, so shared
// subtrees cost one visit; a child linked many times is one entry of links.
std::size_t rendersPerFrame(const EffectInstance* node, const EffectRegistry::Links& links,
                            std::unordered_map<const EffectInstance*, std::size_t>& counted) {
    const auto known = counted.find(node);
    if (known != counted.end()) return known->second;
    std::size_t total = 1;
    const auto below = links.find(node);
    if (below != links.end()) {
        for (const auto& [child, times] : below->second) {
            const std::size_t each = rendersPerFrame(child, links, counted);
            total = std::min(total + times * each, kMaxRendersPerFrame + 1);
        }
    }
    counted.emplace(node, total);
    return total;
}

// True when to is from or lies anywhere below it.
bool reaches(const EffectInstance* from, const EffectInstance* to,
             const EffectRegistry::Links& links) {
    std::vector<const EffectInstance*> stack{from};
    std::unordered_set<const EffectInstance*> seen{from};
    while (!stack.empty()) {
        const EffectInstance* current = stack.back();
        stack.pop_back();
        if (current == to) return true;
        const auto below = links.find(current);
        if (below == links.end()) continue;
        for (const auto& link : below->second) {
            if (seen.insert(link.first).second) stack.push_back(link.first);
        }
    }
    return false;
}
}  // namespace

EffectRegistry::EffectRegistry() { prototypes_.push_back(std::make_unique<Effect>()); }

EffectRegistry::~EffectRegistry() = default;

void EffectRegistry::registerPrototype(std::unique_ptr<Effect> prototype) {
    if (prototype) prototypes_.push_back(std::move(prototype));
}

std::unique_ptr<Effect> EffectRegistry::create(const std::string& typeName) {
    for (std::size_t i = 0; i < prototypes_.size(); ++i) {
        const std::string protoName = prototypes_[i]->typeName();
        Output::trace("effect %i : %s\n", static_cast<int>(i), protoName.c_str());
        Output::trace("name : %s\n", typeName.c_str());
        if (protoName == typeName) return prototypes_[i]->clone();
    }
    Output::errorf("Effect %s could not be created!", typeName.c_str());
    return nullptr;
}

void EffectRegistry::define(const char* name, const std::string& typeName) {
    const char* keptName = keepText(name ? name : "");
    std::unique_ptr<Effect> effect = create(typeName);
    if (definitions_.count() >= ParamTable::kCapacity) {
        Output::error("parameter could not be set!\n");
    } else if (effect) {
        effect->setDefinitionName(keptName);
        definitions_.add(keptName, effect.get());
        ownedEffects_.push_back(std::move(effect));
    }
    currentDefinition_ = keptName;
}

void EffectRegistry::createInstance(const char* definitionName, const char* instanceName,
                                    float startTime, float endTime) {
    auto* effect = static_cast<Effect*>(definitions_.lookup(definitionName));
    if (!effect) return;
    auto node = std::make_unique<EffectInstance>(effect, instanceName ? instanceName : "",
                                                 startTime, endTime);
    if (instances_.add(node->name.c_str(), node.get()) < 0) return;  // full: node dropped
    ownedInstances_.push_back(std::move(node));
}

void EffectRegistry::addChild(const char* childName, const char* parentName) {
    auto* child = static_cast<EffectInstance*>(instances_.lookup(childName));
    auto* parent = static_cast<EffectInstance*>(instances_.lookup(parentName));
    if (!child || !parent) return;
    // A node below itself would make render() recurse without end.
    if (reaches(child, parent, links_)) {
        Output::errorf("addChild %s to %s rejected: it would make %s its own ancestor",
                       childName, parentName, childName);
        return;
    }
    parent->addChild(child);
    // The checks walk links_, where a child linked many times is one entry, so that a script
    // repeating one link does not make every later line slower.
    auto& below = links_[parent];
    auto link = std::find_if(below.begin(), below.end(),
                             [child](const auto& l) { return l.first == child; });
    if (link == below.end()) link = below.insert(below.end(), {child, 0});
    ++link->second;
    // A node shared by many parents renders once per path: doubling links level by level
    // would make one frame take forever.
    std::unordered_map<const EffectInstance*, std::size_t> counted;
    for (int i = 0; i < instances_.count(); ++i) {
        const auto* node = static_cast<const EffectInstance*>(instances_.entry(i).value);
        if (rendersPerFrame(node, links_, counted) > kMaxRendersPerFrame) {
            parent->children.pop_back();
            if (--link->second == 0) below.erase(link);
            Output::errorf("addChild %s to %s rejected: more than %zu effects would render "
                           "in one frame",
                           childName, parentName, kMaxRendersPerFrame);
            return;
        }
    }
}

void EffectRegistry::setParameter(const char* name, const char* valueText) {
    auto* effect = static_cast<Effect*>(definitions_.lookup(currentDefinition_));
    if (!effect) return;
    if (!valueText || valueText[0] == '\0') {
        Output::error("parameter type error!!!!");
        return;
    }
    const char* keptName = keepText(name ? name : "");
    const char first = valueText[0];
    if (first == '%') {
        // Decimal integer prefix after the '%', like atoi, but clamped instead of overflowing.
        long value = std::strtol(valueText + 1, nullptr, 10);
        if (value > INT_MAX) value = INT_MAX;
        if (value < INT_MIN) value = INT_MIN;
        ints_.push_back(static_cast<int>(value));
        Output::trace("%s = %i\n", keptName, ints_.back());
        effect->setIntParam(keptName, &ints_.back());
    } else if (first >= '0' && first <= '9') {
        floats_.push_back(static_cast<float>(ScriptTokenizer::decimalPrefix(valueText)));
        effect->setFloatParam(keptName, &floats_.back());
    } else if (first == '"') {
        // Drops the opening quote and the last character, whatever it is.
        const std::size_t length = std::strlen(valueText);
        const std::string inner = length >= 2 ? std::string(valueText + 1, length - 2) : "";
        effect->setTextParam(keptName, keepText(inner));
    } else {
        effect->setTextParam(keptName, keepText(valueText));
    }
}

EffectInstance* EffectRegistry::loadScript(const char* fileName) {
    return ScriptReader(*this).load(fileName);
}

const char* EffectRegistry::keepText(const std::string& text) {
    texts_.push_back(text);
    return texts_.back().c_str();
}
