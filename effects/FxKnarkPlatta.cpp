#include "effects/FxKnarkPlatta.h"

#include "effects/DollyCamera.h"
#include "framework/RandomGenerator.h"
#include "render/RenderDevice.h"
#include "scene/MeshObject.h"

void FxKnarkPlatta::setupCameras() {
    cameras.push_back(std::make_unique<DollyCamera>(20.0f, Vec3(0, 0, 0), Vec3(0, 0, 1)));
    currentCamera = 0;
}

void FxKnarkPlatta::drawScene(const float* s, float t) {
    // A cut picks a camera at random (there is only one) and keeps the switch time, so past
    // 1.2 s every frame with band 1 up draws one number from the shared generator.
    if (switchDue(s, t)) {
        currentCamera = sharedRandom().next() % static_cast<int>(cameras.size());
    }
    RenderDevice* device = currentDevice();
    if (!object || device == nullptr) return;
    const float tilt = 500.0f * s[1];
    object->scaling.set(0.22222222f, 0.22222222f, 0.22222222f);
    object->orientation.set(tilt, 0, 0);
    for (int j = 0; j < 20; j += 2) {
        for (int k = 0; k < 20; k += 2) {
            object->position.set(static_cast<float>(10 + j), static_cast<float>(k - 10), 0);
            object->render(*device, t);
            object->position.set(static_cast<float>(-10 - j), static_cast<float>(k - 10), 0);
            object->render(*device, t);
        }
    }
}
