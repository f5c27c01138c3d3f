#pragma once

// The particle count an effect asked for, checked before anything is allocated: a negative
// count, or one above kMaxParticles (which would ask for gigabytes), is refused with a
// message naming the effect and its definition, and the effect gets no particles.
constexpr int kMaxParticles = 1 << 20;

int checkedParticleCount(int requested, const char* effectType, const char* definition);
