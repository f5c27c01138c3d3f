/*
 * Draws the tunnel scene from time alone; the spectrum is ignored. drawScene reads all eight
 * tunnel parameters every frame and refuses values that are not finite; drawRings then moves the
 * one loaded object through every ring copy and renders it at each place, and drawParticleRings
 * places the particles ring by ring and renders the cloud once. The per-ring copy count is cached
 * in countedN_ and countedCopies_, and each kind of bad parameter is reported once through its own
 * flag in warnOnce.
 */
#include "effects/FxSyncedTunnel.h"

#include <cmath>

#include "effects/SwingCamera.h"
#include "framework/Output.h"
#include "render/RenderDevice.h"
#include "scene/MeshObject.h"
#include "scene/ParticleCloud.h"

namespace {
const double kTwoPi = 2.0 * M_PI;
}

void FxSyncedTunnel::setupCameras() {
    // A tiny arc near the origin, looking along +z; never switched, so u is the effect time.
    cameras.push_back(std::make_unique<SwingCamera>(-0.1f, 1.0f, 1.0f, 1));
    currentCamera = 0;
}

long FxSyncedTunnel::copiesPerRing(float n, long limit) {
    const double step = kTwoPi / n;
    float k = 0;
    long copies = 0;
    // The limit guards huge n: with n = 1e9 the step is so small that k + step rounds back to k in
    // float once k has grown, and only the count ends the loop, at limit + 1.
    while (k < kTwoPi && copies <= limit) {
        ++copies;
        k = static_cast<float>(k + step);
    }
    return copies;
}

bool FxSyncedTunnel::wrapRing(float& z, float length) {
    // z at -4 or above is left unchanged, as the loop would not run.
    if (!(z < -4.0f)) return true;
    const double span = static_cast<double>(length) - 4.0;
    if (!(span > 0.0) || !std::isfinite(z)) return false;
    // The loop adds span until z is at -4 or above: z ends in [-4, -4 + span).
    double r = std::fmod(static_cast<double>(z) + 4.0, span);  // in (-span, 0]
    // Traced: z = -11 and length 10 give span 6, fmod(-7, 6) = -1, r = 5 and z = 1, as the loop's
    // -11, -5, 1; z = -10 gives -0, so z = -4.
    if (r < 0.0) r += span;
    z = static_cast<float>(r - 4.0);
    return true;
}

bool FxSyncedTunnel::wrapParticleRing(float& z, float length) {
    if (!(z > length)) return true;
    const double span = length;
    if (!(span > 0.0) || !std::isfinite(z)) return false;
    // The loop takes span away while z is above it: z ends in (0, span].
    double r = std::fmod(static_cast<double>(z), span);  // in [0, span)
    // Traced: length 10, z = 25 gives 5; z = 20 gives fmod 0, so r = 10 and z = 10, as the loop
    // stops at 10 since 10 is not above 10.
    if (r <= 0.0) r += span;
    z = static_cast<float>(r);
    return true;
}

void FxSyncedTunnel::warnOnce(bool& said, const char* what) {
    // Each flag stays set for the effect's life, so a problem that persists over frames prints
    // once.
    if (said) return;
    said = true;
    Output::errorf("%s \"%s\": %s", kTypeName, definitionName(), what);
}

void FxSyncedTunnel::drawScene(const float*, float t) {
    Params p;
    // Parameters are read before the device check, so the reads happen even on frames that draw
    // nothing.
    p.depth = requireInt("depth");
    p.length = requireFloat("length");
    p.speed = requireFloat("speed");
    p.radius = requireFloat("radius");
    p.n = requireFloat("n");
    p.pDepth = requireInt("pDepth");
    p.pSpeed = requireFloat("pSpeed");
    p.pRadius = requireFloat("pRadius");
    RenderDevice* device = currentDevice();
    if (device == nullptr) return;
    // A number too large for a float reads as infinite and would put inf and NaN positions
    // into the matrices and vertices.
    if (!std::isfinite(p.length) || !std::isfinite(p.speed) || !std::isfinite(p.radius) ||
        !std::isfinite(p.pSpeed) || !std::isfinite(p.pRadius)) {
        warnOnce(saidNotFinite_,
                 "\"length\", \"speed\", \"radius\", \"pSpeed\" and \"pRadius\" must be "
                 "finite numbers; the tunnel is not drawn");
        return;
    }
    // The push and pop keep the model-view matrix set by render for the particle rings, whatever
    // the object draws leave on it.
    device->pushMatrix();
    drawRings(*device, p, t);
    device->popMatrix();
    drawParticleRings(*device, p, t);
}

void FxSyncedTunnel::drawRings(RenderDevice& device, const Params& p, float t) {
    // No rings or no loaded object draws nothing of this part, without a message.
    if (p.depth <= 0 || !object) return;
    if (!(p.n > 0.0f)) {
        warnOnce(saidBadN_, "\"n\" must be a positive number; the object rings are not drawn");
        return;
    }
    // copiesPerRing may take up to 65537 steps, so it is only run again when n changes.
    if (p.n != countedN_ || countedCopies_ == 0) {
        countedN_ = p.n;
        countedCopies_ = copiesPerRing(p.n, kMaxObjects);
    }
    // The product is taken in long long so a large depth cannot overflow it; depth 10000 with 9
    // copies gives 90000 and is refused.
    if (static_cast<long long>(p.depth) * countedCopies_ > kMaxObjects) {
        warnOnce(saidTooMany_,
                 "\"depth\" rings of \"n\" objects make more than 65536 objects per frame; "
                 "the object rings are not drawn");
        return;
    }
    const float spacing = p.length / static_cast<float>(p.depth);
    const double step = kTwoPi / p.n;
    const double radius = p.radius;
    for (int i = 0; i < p.depth; ++i) {
        // Ring 0 starts at the far end and all rings move at speed: length 40, depth 4, speed 10
        // at t = 1 give z of 30, 20, 10 and 0; at t = 2 ring 3 is at -10 and wraps to 26.
        float z = (p.length - p.speed * t) - static_cast<float>(i) * spacing;
        if (!wrapRing(z, p.length)) {
            warnOnce(saidNoWrap_,
                     "a ring behind the camera cannot start again at the far end (\"length\" "
                     "must be above 4); it is not drawn");
            continue;
        }
        // The ring's centre, on a helix of three turns along the tunnel.
        const double a =
            static_cast<double>(static_cast<float>(i) / static_cast<float>(p.depth)) * 3.0 * kTwoPi +
            2.0 * t;
        const double ox = 0.4 * radius * std::cos(a);
        const double oy = 0.4 * radius * std::sin(a);
        float k = 0;
        // k grows by the same float step as in copiesPerRing, so the copies drawn match the count
        // checked above.
        for (long copy = 0; copy < countedCopies_; ++copy) {
            const double kd = k;
            object->position.set(static_cast<float>(radius * std::cos(t + kd) + ox),
                                 static_cast<float>(radius * std::sin(t + kd) + oy), z);
            object->orientation.set(static_cast<float>(200.0 * kd + 100.0 * t + 30.0 * i),
                                    static_cast<float>(400.0 * kd + 200.0 * t + 10.0 * i),
                                    static_cast<float>(50.0 * t - 500.0 * kd));
            // The same object is rendered once per copy, its position and orientation overwritten
            // each time.
            object->render(device, t);
            k = static_cast<float>(k + step);
        }
    }
}

void FxSyncedTunnel::drawParticleRings(RenderDevice& device, const Params& p, float t) {
    if (p.pDepth < 1) {
        warnOnce(saidBadPDepth_, "\"pDepth\" must be at least 1; the particle rings are not drawn");
        return;
    }
    const float pspacing = p.length / static_cast<float>(p.pDepth);
    // Integer division: 100 particles in 3 rings gives 33 each, and particle 99 is never placed.
    const int per = particles->getCount() / p.pDepth;
    const double pRadius = p.pRadius;
    int index = 0;
    // With fewer particles than rings no ring holds any: there is nothing to place.
    for (int j = 0; per > 0 && j < p.pDepth; ++j) {
        // Rings move away from the camera at twice pSpeed; zj - 6 below shifts the whole set 6
        // units towards it.
        float zj = static_cast<float>(j) * pspacing + 2.0f * p.pSpeed * t;
        if (!wrapParticleRing(zj, p.length)) {
            warnOnce(saidNoParticleWrap_,
                     "a particle ring past the far end cannot start again (\"length\" must be "
                     "above 0); it stays where it was");
            // The skipped ring's slots are passed over so later rings keep their own particles.
            index += per;
            continue;
        }
        for (int l = 0; l < per; ++l) {
            // Particles spread evenly round the ring, and the whole ring turns by t radians.
            const double a = kTwoPi * l / per + t;
            particles->setPosition(index, static_cast<float>(pRadius * std::cos(a)),
                                   static_cast<float>(pRadius * std::sin(a)), zj - 6.0f);
            ++index;
        }
    }
    particles->render(device, t);
}

const ParamSpecs& FxSyncedTunnel::parameters() const {
    using K = ParamKind;
    const ParamWhen frame = ParamWhen::EveryFrame;
    // Built once on the first call; the captured locals are used only during that call.
    static const ParamSpecs table = [&] {
        // The base rows with "object2" optional, then the tunnel's shape rows, read every frame.
        ParamSpecs rows = sceneParameters(false);
        rows.insert(rows.end(), {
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
        });
        return rows;
    }();
    return table;
}
