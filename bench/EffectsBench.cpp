// Cost of the per-frame work of the layer and the spectrum bars:
// - LayerMotion: the five motion expressions of a busy layer, evaluated as render does;
// - a full layer render and a full bars render on a headless GL context (software
//   rasteriser, small framebuffer, so the numbers are mostly the CPU side of a frame).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "effects/FxDrawSpectrum.h"
#include "effects/FxGLLayerObject.h"
#include "effects/LayerMotion.h"
#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "support/HeadlessGL.h"
#include "support/OutputCapture.h"

namespace {

void BM_LayerMotion(benchmark::State& state) {
    LayerMotion motion("0.25*sin(t*0.9)", "0.5+0.08*abs(sin(t*6.702))", "0.6+0.04*exp(-8*(t%0.46875))",
                       "0.2+0.013*exp(-8*(t%0.46875))", "sin(t*1.3)*6", "bench");
    float t = 0;
    for (auto _ : state) {
        const LayerPair p = motion.position(t);
        const LayerPair s = motion.size(t);
        benchmark::DoNotOptimize(p.x + p.y + s.x + s.y + motion.angle(t));
        t += 0.016f;
    }
}
BENCHMARK(BM_LayerMotion);

// A headless context with the GL device current, and a small picture on disk.
class GlSetup {
public:
    GlSetup() : gl_(64, 48) {
        if (!gl_.ok()) return;
        device_ = std::make_unique<GLRenderDevice>();
        setCurrentDevice(device_.get());
        char folder[] = "/tmp/vantarbenchXXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        folder_ = folder;
        std::FILE* file = std::fopen(texture().c_str(), "wb");
        if (file == nullptr) return;
        const unsigned char tga[22] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0,
                                       10, 20, 30, 255};
        std::fwrite(tga, 1, sizeof tga, file);
        std::fclose(file);
    }
    ~GlSetup() {
        std::remove(texture().c_str());
        std::remove(folder_.c_str());
        setCurrentDevice(nullptr);
    }
    bool ok() const { return gl_.ok() && !folder_.empty(); }
    void finish() const { gl_.finish(); }
    std::string texture() const { return folder_ + "/dot.tga"; }

private:
    HeadlessGL gl_;
    std::unique_ptr<GLRenderDevice> device_;
    std::string folder_;
};

void BM_LayerRender(benchmark::State& state) {
    GlSetup setup;
    if (!setup.ok()) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    const std::string texture = setup.texture();
    FxGLLayerObject layer;
    layer.setTextParam("textureFilename", texture.c_str());
    layer.setTextParam("alpha", "exp(-4*(t%0.46875))");
    layer.setTextParam("uscroll", "t*0.05");
    layer.setTextParam("motionx", "0.25*sin(t*0.9)");
    layer.setTextParam("motiony", "0.5+0.08*abs(sin(t*6.702))");
    layer.setTextParam("sizex", "0.6");
    layer.setTextParam("sizey", "0.2");
    layer.setTextParam("angle", "t*20");
    layer.setTextParam("transparency", "additive");
    {
        OutputCapture quiet;
        layer.init();
    }
    for (auto _ : state) {
        layer.localTime += 0.016f;
        layer.render();
    }
    setup.finish();
}
BENCHMARK(BM_LayerRender);

void BM_SpectrumRender(benchmark::State& state) {
    GlSetup setup;
    if (!setup.ok()) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    FxDrawSpectrum bars;
    for (auto _ : state) bars.render();
    setup.finish();
}
BENCHMARK(BM_SpectrumRender);

}  // namespace
