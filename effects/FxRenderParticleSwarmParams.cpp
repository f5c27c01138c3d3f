/*
 * Builds once, on the first call, the same three init-time parameter specs that
 * FxRenderParticleSwarm::parameters() lists: the source image, the particle size and the particle
 * texture.
 */
#include "effects/FxRenderParticleSwarmParams.h"

const ParamSpecs& fxRenderParticleSwarmParams() {
    using K = ParamKind;
    const ParamWhen init = ParamWhen::Init;
    static const ParamSpecs table = {
        {"image", K::Text, true, init,
         "image whose non-black pixels become the particles (TGA or JPEG)",
         ParamContent::ImageFile},
        {"particleSize", K::Number, true, init, "size of the particles (drawn at twice this)"},
        {"textureFilename", K::Text, true, init, "texture of every particle",
         ParamContent::ImageFile},
    };
    return table;
}
