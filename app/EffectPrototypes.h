#pragma once

class EffectRegistry;

// Registers the prototype of every effect type, in the one fixed order that gives each
// type its index (index 0, the plain "Effect", is already in a new registry).
void registerEffectPrototypes(EffectRegistry& registry);
