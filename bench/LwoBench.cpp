// Loading a LightWave object of 200,000 triangles (65,536 points) from disk: loadLwoFile,
// which also builds the mesh, its vertex normals and texture coordinates, against the Open
// Asset Import Library's import of the same file (plain import, and with triangulation and
// smooth normals, which is closer to what loadLwoFile hands back). The assimp runs are
// left out when the build found no assimp.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "framework/Output.h"
#include "render/Mesh.h"
#include "scene/LwoLoader.h"
#include "scene/LwoWriter.h"
#include "scene/MeshObject.h"

#ifdef VANTAR_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#endif

namespace {

constexpr int kGrid = 256;           // points per side: 65,536 points, the most 16-bit indices reach
constexpr int kTriangles = 200000;

// A rippled sheet: every grid cell split along one diagonal, then cells split again along
// the other diagonal until there are kTriangles triangles.
const std::string& objectPath() {
    static const std::string path = [] {
        LwoWriter w;
        for (int y = 0; y < kGrid; ++y) {
            for (int x = 0; x < kGrid; ++x) {
                w.addPoint(float(x - kGrid / 2), float(y - kGrid / 2), float(4.0 * std::sin(x * 0.1) * std::cos(y * 0.13)));
            }
        }
        auto at = [](int x, int y) { return y * kGrid + x; };
        for (int pass = 0; pass < 2; ++pass) {
            for (int y = 0; y + 1 < kGrid; ++y) {
                for (int x = 0; x + 1 < kGrid && w.polygonCount() < kTriangles; ++x) {
                    if (pass == 0) {
                        w.addPolygon({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
                        w.addPolygon({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
                    } else {
                        w.addPolygon({at(x, y), at(x + 1, y), at(x, y + 1)});
                        if (w.polygonCount() < kTriangles) w.addPolygon({at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)});
                    }
                }
            }
        }
        const char* tmp = std::getenv("TMPDIR");
        const std::string p = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantar-lwobench-" + std::to_string(getpid()) + ".lwo";
        if (!w.write(p)) std::abort();
        std::atexit([] { std::remove(objectPath().c_str()); });
        return p;
    }();
    return path;
}

void BM_LoadLwoFile(benchmark::State& state) {
    const std::string& path = objectPath();
    for (auto _ : state) {
        OutputCapture quiet;
        std::unique_ptr<MeshObject> node = loadLwoFile(path);
        if (!node || node->getMesh()->getPolygonCount() != kTriangles) {
            state.SkipWithError("object did not load whole");
            return;
        }
        benchmark::DoNotOptimize(node->getMesh()->getVertexNormals());
    }
    state.counters["triangles"] = kTriangles;
}
BENCHMARK(BM_LoadLwoFile)->Unit(benchmark::kMillisecond);

#ifdef VANTAR_HAVE_ASSIMP
void assimpImport(benchmark::State& state, unsigned flags) {
    const std::string& path = objectPath();
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, flags);
        unsigned faces = 0;
        if (scene) {
            for (unsigned m = 0; m < scene->mNumMeshes; ++m) faces += scene->mMeshes[m]->mNumFaces;
        }
        if (faces != unsigned(kTriangles)) {
            state.SkipWithError("assimp did not import the object whole");
            return;
        }
        benchmark::DoNotOptimize(scene);
    }
}
void BM_AssimpImport(benchmark::State& state) { assimpImport(state, 0); }
void BM_AssimpImportSmoothNormals(benchmark::State& state) {
    assimpImport(state, aiProcess_Triangulate | aiProcess_GenSmoothNormals);
}
BENCHMARK(BM_AssimpImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpImportSmoothNormals)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
