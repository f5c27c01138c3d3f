// Loading a LightWave object of 200,000 triangles (65,536 points) from disk: loadLwoFile,
// which also builds the mesh, its vertex normals and texture coordinates, against the Open
// Asset Import Library (plain import, and with triangulation and smooth normals, which is
// closer to what loadLwoFile hands back). The assimp runs are left out when the build found
// no assimp.
//
// The assimp of Debian 12 (5.2.5) refuses every LWOB file ("LWO: Unable to build a valid
// node graph", assimp issue 1196, mended in later releases): BM_AssimpImportLwob reports
// that as an error while it lasts. The comparison runs therefore import the same geometry
// written as LWO2, the newer form of the same format (same points chunk, polygons with
// variable-size indices, a layer and a surface tag), which that assimp reads.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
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

#ifdef VANTAR_HAVE_ASSIMP
void putU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(v >> shift));
}
void putU16(std::string& out, std::uint16_t v) {
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}
// An index in LWO2's variable-size form: 2 bytes below 0xFF00, else 4 bytes marked 0xFF.
void putVx(std::string& out, std::uint32_t v) {
    if (v < 0xFF00) putU16(out, std::uint16_t(v));
    else putU32(out, 0xFF000000u | v);
}
void putChunk(std::string& out, const char* id, const std::string& data) {
    out.append(id, 4);
    putU32(out, std::uint32_t(data.size()));
    out += data;
    if (data.size() % 2) out.push_back('\0');
}

// The object of objectPath() as LWO2.
const std::string& objectPathLwo2() {
    static const std::string path = [] {
        std::FILE* in = std::fopen(objectPath().c_str(), "rb");
        std::string lwob;
        char buffer[65536];
        for (std::size_t n; in && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) lwob.append(buffer, n);
        if (in) std::fclose(in);
        // Take the PNTS chunk as it is and the triangles from the POLS records.
        std::string pnts, polsData, ptagData = "SURF";
        std::size_t at = 12;
        while (at + 8 <= lwob.size()) {
            const std::string id = lwob.substr(at, 4);
            const std::uint32_t size = (std::uint32_t(std::uint8_t(lwob[at + 4])) << 24) |
                                       (std::uint32_t(std::uint8_t(lwob[at + 5])) << 16) |
                                       (std::uint32_t(std::uint8_t(lwob[at + 6])) << 8) | std::uint8_t(lwob[at + 7]);
            const std::string data = lwob.substr(at + 8, size);
            if (id == "PNTS") pnts = data;
            if (id == "POLS") {
                polsData = "FACE";
                std::uint32_t polygon = 0;
                for (std::size_t p = 0; p + 2 <= data.size();) {
                    const int n = (std::uint8_t(data[p]) << 8) | std::uint8_t(data[p + 1]);
                    putU16(polsData, std::uint16_t(n));
                    for (int k = 0; k < n; ++k) {
                        putVx(polsData, (std::uint8_t(data[p + 2 + 2 * k]) << 8) | std::uint8_t(data[p + 3 + 2 * k]));
                    }
                    putVx(ptagData, polygon++);
                    putU16(ptagData, 0);
                    p += 2 * std::size_t(n) + 4;
                }
            }
            at += 8 + size;
        }
        std::string body = "LWO2";
        putChunk(body, "TAGS", std::string("Default\0", 8));
        std::string layer;
        putU16(layer, 0);
        putU16(layer, 0);
        for (int i = 0; i < 3; ++i) putU32(layer, 0);  // pivot (0, 0, 0)
        putU16(layer, 0);                               // empty name
        putChunk(body, "LAYR", layer);
        putChunk(body, "PNTS", pnts);
        putChunk(body, "POLS", polsData);
        putChunk(body, "PTAG", ptagData);
        std::string surface = std::string("Default\0", 8);
        putU16(surface, 0);  // no source surface
        putChunk(body, "SURF", surface);
        std::string file = "FORM";
        putU32(file, std::uint32_t(body.size()));
        file += body;
        const std::string p = objectPath() + "2";
        std::FILE* out = std::fopen(p.c_str(), "wb");
        if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size()) std::abort();
        std::fclose(out);
        std::atexit([] { std::remove(objectPathLwo2().c_str()); });
        return p;
    }();
    return path;
}
#endif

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
void assimpImport(benchmark::State& state, const std::string& path, unsigned flags) {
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
void BM_AssimpImportLwob(benchmark::State& state) { assimpImport(state, objectPath(), 0); }
void BM_AssimpImportLwo2(benchmark::State& state) { assimpImport(state, objectPathLwo2(), 0); }
void BM_AssimpImportLwo2SmoothNormals(benchmark::State& state) {
    assimpImport(state, objectPathLwo2(), aiProcess_Triangulate | aiProcess_GenSmoothNormals);
}
BENCHMARK(BM_AssimpImportLwob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpImportLwo2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpImportLwo2SmoothNormals)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
