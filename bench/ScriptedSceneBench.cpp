// One frame of a scripted scene on the headless GL device (Mesa llvmpipe, 640 x 480): 50
// moving mesh objects of 960 triangles each and a particle cloud of 10,000 points, through
// FxScriptedScene::render. Built only with the tests, whose headless context it borrows.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "render/RenderDevice.h"
#include "scene/FxScriptedScene.h"
#include "support/BigSceneFixture.h"
#include "support/HeadlessGL.h"

namespace {

void BM_ScriptedSceneFrame(benchmark::State& state) {
    HeadlessGL gl(640, 480);
    if (!gl.ok()) {
        state.SkipWithError(("no headless GL: " + gl.error()).c_str());
        return;
    }
    GLRenderDevice device;
    setCurrentDevice(&device);
    BigSceneFixture fixture;
    const std::string path = fixture.scenePath();
    FxScriptedScene effect;
    {
        OutputCapture quiet;
        effect.setTextParam("scriptFileName", path.c_str());
        effect.init();
    }
    float t = 0;
    for (int frame = 0; frame < 5; ++frame) effect.render();
    for (auto _ : state) {
        effect.localTime = t;
        t += 1.0f / 60.0f;
        effect.render();
        gl.readPixel(0, 0);  // waits for the frame to be drawn
    }
    state.counters["meshObjects"] = BigSceneFixture::kMeshObjects;
    state.counters["particles"] = BigSceneFixture::kParticles;
    setCurrentDevice(nullptr);
}
BENCHMARK(BM_ScriptedSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
