/*
 * Gives the scripted-scene parameter table as a free function: one required text parameter, the
 * scene file, read at init.
 */
#include "scene/FxScriptedSceneParams.h"

const ParamSpecs& fxScriptedSceneParams() {
    using K = ParamKind;
    const ParamWhen init = ParamWhen::Init;
    static const ParamSpecs table = {
        {"scriptFileName", K::Text, true, init, "scene description file played by the effect",
         ParamContent::SceneFile},
    };
    return table;
}
