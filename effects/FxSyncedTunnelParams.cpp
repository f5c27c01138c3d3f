/*
 * Gives the tunnel scene's parameter table: the ten scene rows read at init, with "object2"
 * optional, followed by the eight tunnel rows read every frame. These are the same rows, in the
 * same order, that FxSyncedTunnel::parameters builds from sceneParameters(false).
 */
#include "effects/FxSyncedTunnelParams.h"

const ParamSpecs& fxSyncedTunnelParams() {
    using K = ParamKind;
    const ParamWhen init = ParamWhen::Init;
    const ParamWhen frame = ParamWhen::EveryFrame;
    // A function-local static built on the first call, so the reference returned stays valid; "n"
    // and "pDepth" carry in their meanings the rules drawScene enforces, a positive n and at least
    // one particle ring.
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
        {"object2", K::Text, false, init, "second LightWave object; none: no second object",
         ParamContent::ObjectFile},
        {"textureFilename2", K::Text, false, init,
         "texture of the second object, sphere-mapped; none: drawn lit, untextured",
         ParamContent::ImageFile},
        {"mode2", K::Text, false, init,
         "how the second texture combines: replacing, additive, modulating; any other "
         "word: modulating",
         ParamContent::Word, "replacing additive modulating"},
        {"depth", K::Integer, true, frame, "number of object rings"},
        {"length", K::Number, true, frame, "length of the tunnel along z"},
        {"speed", K::Number, true, frame,
         "speed of the rings towards the camera, units per second"},
        {"radius", K::Number, true, frame, "radius of the object rings"},
        {"n", K::Number, true, frame, "objects per ring; must be positive"},
        {"pDepth", K::Integer, true, frame, "number of particle rings; at least 1"},
        {"pSpeed", K::Number, true, frame,
         "half the speed of the particle rings away from the camera"},
        {"pRadius", K::Number, true, frame, "radius of the particle rings"},
    };
    // Every call returns the same table.
    return table;
}
