/*
 * Builds once, on the first call, the table of the three init-time parameters FxAsmParticles
 * reads: the particle count, the calculator word (one of three allowed) and the particle texture.
 */
#include "effects/FxAsmParticlesParams.h"

const ParamSpecs& fxAsmParticlesParams() {
    using K = ParamKind;
    const ParamWhen init = ParamWhen::Init;
    static const ParamSpecs table = {
        {"numParticles", K::Integer, true, init, "number of particles"},
        {"calc", K::Text, true, init, "formula of the particle positions", ParamContent::Word,
         "BlixtCalc BlixtCalc2 ShitCalc"},
        {"textureFilename", K::Text, true, init, "texture of every particle",
         ParamContent::ImageFile},
    };
    return table;
}
