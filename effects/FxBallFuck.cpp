#include "effects/FxBallFuck.h"

#include "effects/SwingCamera.h"
#include "framework/RandomGenerator.h"
#include "render/Mesh.h"
#include "render/RenderDevice.h"
#include "scene/MeshObject.h"

namespace {

// Pushes a random vertex of mesh and the corners of its triangles outwards.
void swell(Mesh& mesh) {
    const int count = mesh.getVertexCount();
    RandomGenerator& random = sharedRandom();
    const int v = random.next() % count;
    const double e = random.next() * 1.6666666666666667e-6 + 0.02;  // 0.02 .. about 0.0746
    Vec3* vertices = mesh.getVertices();
    vertices[v].multiply(static_cast<float>(1.0 + 0.2 * e));
    // v is a corner of each of its triangles, so it grows again with each; a neighbour on
    // two of them grows twice.
    const float corner = static_cast<float>(1.0 + 0.5 * e);
    const int* polygons = mesh.getPolygons();
    if (v >= mesh.getVertexPolygons().size()) return;
    for (int p : mesh.getVertexPolygons()[v]) {
        for (int c = 3 * p; c < 3 * p + 3; ++c) {
            const int u = polygons[c];
            if (u >= 0 && u < count) vertices[u].multiply(corner);
        }
    }
}

}  // namespace

void FxBallFuck::setupCameras() {
    cameras.push_back(std::make_unique<SwingCamera>(20.0f, 1.0f, 1.2f, 2));
    currentCamera = 0;
}

void FxBallFuck::drawScene(const float* s, float t) {
    RenderDevice* device = currentDevice();
    Mesh* mesh = object ? object->getMesh() : nullptr;
    if (mesh == nullptr || mesh->getVertexCount() <= 0 || device == nullptr) return;
    int hits = 0;
    for (int k = 0; k < SyncRules::kBands; ++k) {
        if (static_cast<float>(k + 2) * s[k] > 0.25) ++hits;
    }
    if (hits > 0) swell(*mesh);
    mesh->setDynamic(true);
    device->pushMatrix();
    object->position.set(0, 0, 0);
    object->scaling.set(10, 10, 10);
    object->render(*device, t);
    device->popMatrix();
}
