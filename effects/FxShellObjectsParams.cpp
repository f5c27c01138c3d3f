/*
 * Gives the shell-objects scene's parameter table: the ten rows FxSyncedScene::init reads, all
 * read at init, with "object2" required and described as drawn around the shells, which are the
 * same rows sceneParameters(true) derives from its optional table.
 */
#include "effects/FxShellObjectsParams.h"

const ParamSpecs& fxShellObjectsParams() {
    using K = ParamKind;
    const ParamWhen init = ParamWhen::Init;
    // A function-local static, built on the first call and shared by every later call, so the
    // returned reference stays valid for the life of the program. Each row gives the name, kind,
    // whether the script must give it, when it is read and its meaning, then for files and words
    // the content and, for words, the accepted list.
    static const ParamSpecs table = {
        {"object", K::Text, true, init, "LightWave object (LWOB) drawn by the effect",
         ParamContent::ObjectFile},
        {"textureFilename", K::Text, false, init,
         "texture of the object, sphere-mapped; none: the object is drawn lit, untextured",
         ParamContent::ImageFile},
        {"mode", K::Text, false, init,
         "how that texture combines: replacing, additive, modulating; any other word: "
         "modulating",
         ParamContent::Word, "replacing additive modulating"},
        {"particleFilename", K::Text, true, init, "texture of the particles (always loaded)",
         ParamContent::ImageFile},
        {"numParticles", K::Integer, true, init, "number of particles"},
        {"particleSize", K::Number, true, init, "point size of the particles"},
        {"pmode", K::Text, false, init,
         "how the particle texture combines: replacing, additive, modulating; any other "
         "word: modulating",
         ParamContent::Word, "replacing additive modulating"},
        {"object2", K::Text, true, init, "second object, drawn around the shells",
         ParamContent::ObjectFile},
        {"textureFilename2", K::Text, false, init,
         "texture of the second object, sphere-mapped; none: drawn lit, untextured",
         ParamContent::ImageFile},
        {"mode2", K::Text, false, init,
         "how the second texture combines: replacing, additive, modulating; any other "
         "word: modulating",
         ParamContent::Word, "replacing additive modulating"},
    };
    return table;
}
