#pragma once

#include "effects/FxSyncedScene.h"

// A flight through a tunnel: "depth" rings of "n" spinning copies of the object around the
// view axis come towards the camera at "speed" and start again at the far end once 4 units
// behind it; "pDepth" rings of particles run the other way. Driven by time alone.
//
// Parameters that would stall or break a frame are refused, each part saying so once: "n"
// not a positive number, a ring count times copies per ring above kMaxObjects, or a
// "pDepth" below 1 draw nothing of their part; a ring that cannot start again at the far end
// ("length" of 4 or less, or a position that is not finite) is not drawn; a "length",
// "speed", "radius", "pSpeed" or "pRadius" that is not finite draws nothing of the tunnel.
class FxSyncedTunnel : public SyncedSceneType<FxSyncedTunnel> {
public:
    // Those of every synced scene, and the tunnel's shape, read every frame.
    const ParamSpecs& parameters() const override;
    static constexpr const char* kTypeName = "FxSyncedTunnel";
    static constexpr long kMaxObjects = 65536;  // object draws per frame, at most

    // Copies per ring for n: K runs from 0 in steps of 2 pi / n, summed as a 32-bit float,
    // while below 2 pi (so n = 8 gives 9 copies). Counting stops above limit; n must be > 0.
    static long copiesPerRing(float n, long limit);
    // Where the written wrap loop "while (z < -4) z += length - 4" leaves z, computed
    // directly. False when it would never end (length - 4 not positive, z not finite).
    static bool wrapRing(float& z, float length);
    // Likewise for "while (z > length) z -= length".
    static bool wrapParticleRing(float& z, float length);

protected:
    void setupCameras() override;
    void drawScene(const float* spectrum, float t) override;

private:
    struct Params {  // read every frame, in this order
        int depth;
        float length, speed, radius, n;
        int pDepth;
        float pSpeed, pRadius;
    };
    void drawRings(RenderDevice& device, const Params& p, float t);
    void drawParticleRings(RenderDevice& device, const Params& p, float t);
    void warnOnce(bool& said, const char* what);

    float countedN_ = 0;     // the n copiesPerRing last counted for
    long countedCopies_ = 0;  // its result
    bool saidBadN_ = false;
    bool saidTooMany_ = false;
    bool saidNoWrap_ = false;
    bool saidBadPDepth_ = false;
    bool saidNoParticleWrap_ = false;
    bool saidNotFinite_ = false;
};
