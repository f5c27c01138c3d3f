/*
 * Checks a script's particle count, reporting any value outside 0 to kMaxParticles and replacing
 * it with 0.
 */
#include "effects/ParticleCount.h"

#include "framework/Output.h"

int checkedParticleCount(int requested, const char* effectType, const char* definition) {
    if (requested < 0) {
        Output::errorf("%s \"%s\": numParticles %d is negative; no particles are drawn",
                       effectType, definition, requested);
        return 0;
    }
    // kMaxParticles itself is accepted and only larger counts are refused, so 1048576 passes while
    // 1048577 gives 0.
    if (requested > kMaxParticles) {
        Output::errorf("%s \"%s\": numParticles %d is more than %d; no particles are drawn",
                       effectType, definition, requested, kMaxParticles);
        return 0;
    }
    return requested;
}
