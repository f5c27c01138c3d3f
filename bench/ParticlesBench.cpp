// Per-frame cost of the particle effects and the tunnel:
// - the positions alone: the swarm's motion and each calculator over 100,000 particles, as
//   render computes them every frame;
// - whole frames on a headless GL context (software rasteriser, 64 x 48 pixels, each frame
//   waited for): the swarm and each calculator at 100,000 particles, and a tunnel of
//   32 rings x 16 copies of a small sphere (512 object draws) with 1,000 particles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "effects/BlixtCalc.h"
#include "effects/BlixtCalc2.h"
#include "effects/FxAsmParticles.h"
#include "effects/FxRenderParticleSwarm.h"
#include "effects/FxSyncedTunnel.h"
#include "effects/ShitCalc.h"
#include "framework/Output.h"
#include "support/OutputCapture.h"
#include "render/GLRenderDevice.h"
#include "scene/LwoWriter.h"
#include "support/HeadlessGL.h"
#include "support/SyncedSceneParams.h"

namespace {

// One particle count serves every benchmark here, and it equals the 400 x 250 pixels of the
// picture GlSetup writes.
constexpr int kParticles = 100000;

void BM_SwarmPositions(benchmark::State& state) {
    std::vector<Vec3> targets(kParticles), positions(kParticles);
    // Targets lie on a 400-wide grid 1/200 apart, x from -1 to 0.995 and y from 0 to 1.245 over
    // 250 rows; j = 401 gives (-0.995, 0.005, 0).
    for (int j = 0; j < kParticles; ++j) targets[j].set((j % 400) / 200.0f - 1, (j / 400) / 200.0f, 0);
    float t = 0;
    for (auto _ : state) {
        for (int j = 0; j < kParticles; ++j)
            positions[j] = FxRenderParticleSwarm::swarmPosition(targets[j], j, t);
        benchmark::DoNotOptimize(positions.data());
        // Each pass moves the time on by about one 60 Hz frame, so no two iterations ask for the
        // same positions.
        t += 0.016f;
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_SwarmPositions)->Unit(benchmark::kMillisecond);

template <typename Calc>
void BM_CalcPositions(benchmark::State& state) {
    const Calc calc;
    // Binding the calculator to a base reference keeps a virtual call in every position, which a
    // direct call on calc might let the compiler resolve and inline.
    const ParticleCalculator& c = calc;  // called through the interface, as render does
    std::vector<Vec3> positions(kParticles);
    float t = 0;
    for (auto _ : state) {
        for (int i = 0; i < kParticles; ++i)
            positions[i] = c.particlePosition(static_cast<float>(i), kParticles, t);
        benchmark::DoNotOptimize(positions.data());
        t += 0.016f;
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK_TEMPLATE(BM_CalcPositions, BlixtCalc)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CalcPositions, BlixtCalc2)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CalcPositions, ShitCalc)->Unit(benchmark::kMillisecond);

// A headless context with the GL device current, and the files the effects load: a white
// 400 x 250 picture (100,000 particles), a 2 x 2 particle texture and a small sphere.
class GlSetup {
public:
    // Each step needs the one before: without a context no device is made, and ok_ stays false on
    // any early return.
    GlSetup() : gl_(64, 48) {
        if (!gl_.ok()) return;
        device_ = std::make_unique<GLRenderDevice>();
        // The device is made current before any effect's init or render runs;
        // FxAsmParticles::render, for one, reads it through currentDevice().
        setCurrentDevice(device_.get());
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array.
        char folder[] = "/tmp/vantarparticlesXXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        folder_ = folder;
        if (!writeTga(path("picture.tga"), 400, 250) || !writeTga(path("dot.tga"), 2, 2)) return;
        LwoWriter sphere;
        // Seven rings of eight points, indexed ring * 8 + slice: ring 0 sits at the top (0, 1, 0)
        // and ring 6 at the bottom, each of those eight coincident points.
        const int stacks = 6, slices = 8;
        for (int a = 0; a <= stacks; ++a)
            for (int b = 0; b < slices; ++b) {
                const double th = M_PI * a / stacks, ph = 2 * M_PI * b / slices;
                sphere.addPoint(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
            }
        // Each of the 6 x 8 quads becomes two triangles, 96 in all; (b + 1) % slices joins slice 7
        // back to slice 0, and the highest index used is 55, the last point.
        for (int a = 0; a < stacks; ++a)
            for (int b = 0; b < slices; ++b) {
                const int p = a * slices + b, q = a * slices + (b + 1) % slices;
                sphere.addPolygon({p, q, q + slices});
                sphere.addPolygon({p, q + slices, p + slices});
            }
        // ok_ turns true only here, once the sphere file is written too; any earlier failure
        // leaves it false.
        ok_ = sphere.write(path("sphere.lwo"));
    }
    ~GlSetup() {
        // The files go first because the folder can only be removed once empty; a name never
        // written just fails to remove.
        for (const char* name : {"picture.tga", "dot.tga", "sphere.lwo"}) std::remove(path(name).c_str());
        std::remove(folder_.c_str());
        // The global pointer is cleared in the body, before the members die, so it never points at
        // the destroyed device_.
        setCurrentDevice(nullptr);
    }
    bool ok() const { return ok_; }
    std::string path(const char* name) const { return folder_ + "/" + name; }
    // Waits for the frame: reading a pixel back finishes the drawing.
    void finish() { benchmark::DoNotOptimize(gl_.readPixel(0, 0)); }

private:
    static bool writeTga(const std::string& file, int w, int h) {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) return false;
        const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          (unsigned char)(w & 255), (unsigned char)(w >> 8),
                                          (unsigned char)(h & 255), (unsigned char)(h >> 8), 32, 0};
        std::fwrite(header, 1, sizeof header, f);
        // Widening w before multiplying keeps the byte count out of int arithmetic; 400 x 250 x 4
        // gives 400,000 bytes, every one 255.
        const std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4, 255);
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        return std::fclose(f) == 0;
    }

    // Members die in reverse order, so device_ goes before gl_ and the context still exists while
    // the device is torn down.
    HeadlessGL gl_;
    std::unique_ptr<GLRenderDevice> device_;
    std::string folder_;
    bool ok_ = false;
};

void BM_SwarmFrame(benchmark::State& state) {
    GlSetup setup;
    if (!setup.ok()) return state.SkipWithError("no headless OpenGL");
    const std::string picture = setup.path("picture.tga"), dot = setup.path("dot.tga");
    float size = 1;
    FxRenderParticleSwarm swarm;
    swarm.setTextParam("image", picture.c_str());
    swarm.setTextParam("textureFilename", dot.c_str());
    swarm.setFloatParam("particleSize", &size);
    {
        OutputCapture quiet;
        swarm.init();
    }
    for (auto _ : state) {
        swarm.localTime += 0.016f;
        swarm.render();
        setup.finish();
    }
    state.counters["particles"] = swarm.getTargets().size();
}
BENCHMARK(BM_SwarmFrame)->Unit(benchmark::kMillisecond);

void BM_CalcFrame(benchmark::State& state, const char* calc) {
    GlSetup setup;
    if (!setup.ok()) return state.SkipWithError("no headless OpenGL");
    const std::string dot = setup.path("dot.tga");
    int count = kParticles;
    FxAsmParticles particles;
    particles.setIntParam("numParticles", &count);
    // The name must match a calculator's typeName exactly; otherwise FxAsmParticles::init reports
    // an error and no particles are drawn, so only an empty frame would be timed.
    particles.setTextParam("calc", calc);
    particles.setTextParam("textureFilename", dot.c_str());
    {
        OutputCapture quiet;
        particles.init();
    }
    for (auto _ : state) {
        particles.localTime += 0.016f;
        particles.render();
        setup.finish();
    }
}
BENCHMARK_CAPTURE(BM_CalcFrame, BlixtCalc, "BlixtCalc")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalcFrame, BlixtCalc2, "BlixtCalc2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalcFrame, ShitCalc, "ShitCalc")->Unit(benchmark::kMillisecond);

void BM_TunnelFrame(benchmark::State& state) {
    GlSetup setup;
    if (!setup.ok()) return state.SkipWithError("no headless OpenGL");
    SyncedSceneParams params;  // no texture on the object, no second object
    params.object = setup.path("sphere.lwo");
    params.particleFilename = setup.path("dot.tga");
    params.numParticles = 1000;
    params.depth = 32;
    params.length = 64;
    params.speed = 8;
    params.n = 16;
    params.pDepth = 10;
    params.pSpeed = 2;
    FxSyncedTunnel tunnel;
    params.give(tunnel);
    {
        OutputCapture quiet;
        tunnel.init();
    }
    for (auto _ : state) {
        tunnel.localTime += 0.016f;
        tunnel.render();
        setup.finish();
    }
}
BENCHMARK(BM_TunnelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
