// Arbitrary bytes as a LightWave object: walked from memory by LwoObject, then loaded as a
// file by loadLwoFile, whose mesh must hold only triangles of its own vertices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "render/Mesh.h"
#include "scene/LwoLoader.h"
#include "scene/LwoObject.h"
#include "scene/MeshObject.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OutputCapture quiet;
    LwoObject object;
    object.parse(data, size);
    for (const LwoPolygon& polygon : object.polygons) {
        for (int k = 0; k < polygon.vertexCount; ++k) (void)object.vertexIndex(polygon, k);
    }

    fuzz::InWorkFolder here;
    fuzz::writeFile("fuzz.lwo", data, size);
    std::unique_ptr<MeshObject> node = loadLwoFile("fuzz.lwo");
    if (!node) std::abort();  // the file is there: a node always comes back
    Mesh& mesh = *node->getMesh();
    const int* triangles = mesh.getPolygonCount() > 0 ? mesh.getPolygons() : nullptr;
    for (int i = 0; i < 3 * mesh.getPolygonCount(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= mesh.getVertexCount()) std::abort();
    }
    return 0;
}
