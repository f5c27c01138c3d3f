// Per-frame time of the bundled show (demo/), one benchmark per section, drawn as the show
// draws it (Demo::renderFrame) on the headless device at 640 x 480, each frame waited for.
// The spectrum is silent (no music is played), so the synced scenes do not cut cameras.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "app/Demo.h"
#include "app/EffectPrototypes.h"
#include "framework/EffectInstance.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "support/OutputCapture.h"
#include "render/GLRenderDevice.h"
#include "support/HeadlessGL.h"

namespace {

// The show loaded once, with its context and device.
class Show {
public:
    Show() : gl_(640, 480) {
        if (!gl_.ok()) return;
        device_ = std::make_unique<GLRenderDevice>();
        setCurrentDevice(device_.get());
        if (chdir(VANTAR_SOURCE_DIR "/demo") != 0) return;
        registerEffectPrototypes(registry_);
        OutputCapture quiet;
        root_ = registry_.loadScript("iDemo.txt");
    }
    EffectInstance* root() const { return root_; }
    void finish() { benchmark::DoNotOptimize(gl_.readPixel(0, 0)); }

private:
    HeadlessGL gl_;
    std::unique_ptr<GLRenderDevice> device_;
    EffectRegistry registry_;
    EffectInstance* root_ = nullptr;
};

Show& show() {
    static Show instance;
    return instance;
}

// Frames from `from` seconds on, 1/60 s apart, wrapping after `length` seconds.
void BM_Section(benchmark::State& state, float from, float length) {
    Show& s = show();
    if (s.root() == nullptr) return state.SkipWithError("no headless OpenGL or no show");
    Demo demo;
    demo.root = s.root();
    float t = 0;
    OutputCapture quiet;
    for (auto _ : state) {
        demo.renderFrame(from + t);
        s.finish();
        t += 1.0f / 60;
        if (t > length) t = 0;
        quiet.clear();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
#define SECTION(name, from, length) \
    BENCHMARK_CAPTURE(BM_Section, name, from, length)->Unit(benchmark::kMillisecond)->UseRealTime()
SECTION(intro_swarm, 5.0f, 7.0f);
SECTION(build_ringBand, 16.0f, 10.0f);
SECTION(drop1a_boxes, 30.5f, 6.5f);
SECTION(drop1a_chromeKnot, 38.0f, 10.0f);
SECTION(drop1b_plates, 53.0f, 10.0f);
SECTION(breakdown_tunnel, 76.0f, 10.0f);
SECTION(drop2a_ball, 98.0f, 10.0f);
SECTION(drop2b_planet_knotRing, 113.0f, 10.0f);
SECTION(drop2c_hoops, 128.0f, 10.0f);
SECTION(drop2d_glowLogo_flower, 143.0f, 10.0f);
SECTION(outro, 158.0f, 10.0f);

}  // namespace
