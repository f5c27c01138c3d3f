// Mesh normals and a scene frame:
// - computeNormals (one pass over the triangles) against the per-vertex search it replaced,
//   on a 20,000-triangle sphere; updateNormals from the stored lists;
// - one frame of a scripted scene (camera, 50 mesh objects with motions, a 10,000-point
//   particle cloud) on the headless GL device (software rasteriser, small framebuffer).

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "render/GlExtensions.h"
#include "render/Mesh.h"
#include "support/HeadlessGL.h"
#include "support/QuadraticNormals.h"
#include "support/SceneFixtures.h"

namespace {

// 100 x 100 quads: 20,000 triangles on 10,201 vertices.
std::unique_ptr<Mesh> bigMesh() { return makeSphere(100, 100); }

void BM_ComputeNormalsOnePass(benchmark::State& state) {
    auto mesh = bigMesh();
    for (auto _ : state) {
        mesh->computeNormals();
        benchmark::DoNotOptimize(mesh->getVertexNormals());
    }
    state.counters["triangles"] = mesh->getPolygonCount();
}
BENCHMARK(BM_ComputeNormalsOnePass)->Unit(benchmark::kMicrosecond);

void BM_ComputeNormalsQuadratic(benchmark::State& state) {
    auto mesh = bigMesh();
    const int n = mesh->getVertexCount(), m = mesh->getPolygonCount();
    std::vector<Vec3> faces(m), normals(n);
    std::vector<std::vector<int>> lists(n);
    for (auto _ : state) {
        quadraticNormals(mesh->getVertices(), n, mesh->getPolygons(), m, faces, normals, lists);
        benchmark::DoNotOptimize(normals.data());
    }
    state.counters["triangles"] = m;
}
BENCHMARK(BM_ComputeNormalsQuadratic)->Unit(benchmark::kMicrosecond)->Iterations(3);

void BM_UpdateNormals(benchmark::State& state) {
    auto mesh = bigMesh();
    for (auto _ : state) {
        mesh->updateNormals();
        benchmark::DoNotOptimize(mesh->getVertexNormals());
    }
    state.counters["triangles"] = mesh->getPolygonCount();
}
BENCHMARK(BM_UpdateNormals)->Unit(benchmark::kMicrosecond);

void BM_SceneFrame(benchmark::State& state) {
    HeadlessGL gl(160, 120);
    if (!gl.ok()) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    GLRenderDevice device;
    setCurrentDevice(&device);
    loadGlExtensions();
    Output::Sink sink;  // swallow the camera's "clearing" lines
    Output::setSink(&sink);
    {
        BusyScene scene;
        float t = 0;
        for (int warm = 0; warm < 3; ++warm, t += 0.02f) scene.frame(device, t);
        glFinish();
        for (auto _ : state) {
            scene.frame(device, t);
            glFinish();
            t += 0.02f;
            state.PauseTiming();
            sink.out.clear();
            state.ResumeTiming();
        }
    }
    Output::setSink(nullptr);
    setCurrentDevice(nullptr);
    state.counters["objects"] = BusyScene::kObjects;
    state.counters["particles"] = BusyScene::kParticles;
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
