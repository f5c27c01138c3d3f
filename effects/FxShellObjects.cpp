/*
 * Sets up seven cameras. Each frame it draws sixteen swinging copies of the object, one per band,
 * then object2 at fifty times its size, then a particle column placed afresh with numbers from the
 * shared generator.
 */
#include "effects/FxShellObjects.h"

#include <cmath>

#include "effects/DollyCamera.h"
#include "effects/OffsetDollyCamera.h"
#include "effects/SwingCamera.h"
#include "framework/RandomGenerator.h"
#include "render/RenderDevice.h"
#include "scene/MeshObject.h"
#include "scene/ParticleCloud.h"

void FxShellObjects::setupCameras() {
    cameras.push_back(
        std::make_unique<OffsetDollyCamera>(0.0f, Vec3(1, 4, 7), Vec3(0.6f, -1, 0), 20.0f));
    cameras.push_back(std::make_unique<DollyCamera>(0.0f, Vec3(3, 0, 7), Vec3(0, -7, 10)));
    cameras.push_back(std::make_unique<SwingCamera>(3.0f, 3.0f, 1.5f, 0));
    cameras.push_back(std::make_unique<SwingCamera>(5.0f, 1.0f, 6.28f, 1));
    cameras.push_back(std::make_unique<SwingCamera>(2.0f, 1.0f, 6.28f, 2));
    cameras.push_back(std::make_unique<DollyCamera>(0.0f, Vec3(0, 3, 4), Vec3(0, 1, 0.3f)));
    cameras.push_back(
        std::make_unique<OffsetDollyCamera>(0.0f, Vec3(0, 7, 4), Vec3(0, -0.5f, -0.5f), 15.0f));
    currentCamera = 0;
}

void FxShellObjects::drawScene(const float* s, float t) {
    RandomGenerator& random = sharedRandom();
    if (switchDue(s, t)) {
        // The draw can pick the camera already in use, in which case the cut leaves the view as it
        // was.
        currentCamera = random.next() % static_cast<int>(cameras.size());
        switchTime = t;
    }
    RenderDevice* device = currentDevice();
    // The camera switch, and the random number it draws, happen even when there is no device.
    if (device == nullptr) return;

    // The shells: swing amplitude 0 to 180 degrees, each shell at its own rate.
    const float swing = static_cast<float>((std::sin(2.0 * t) + 1.0) * 90.0);
    for (int i = 0; i < SyncRules::kBands; ++i) {
        // m runs from 8 down to -7. Shells past band 8 swing at a negative rate, and band 8 itself
        // turns at only 0.01 radians per second.
        const int m = 8 - i;
        const float h = bounceBand(i, s, t);
        if (!object) continue;
        device->pushMatrix();
        // This height works out to sin(0.2 i + 4 t) + 20 h, so a band at rest still bobs one unit
        // up and down.
        object->position.set(0, static_cast<float>(10.0 * (0.1 * std::sin(0.2 * i + 4.0 * t) + 2.0 * h)),
                             0);
        object->orientation.set(0, static_cast<float>(swing * std::cos(t * (0.22 * m + 0.01))), 0);
        // Sizes grow by 2 per band, from 10 for band 0 to 40 for band 15.
        const float size = static_cast<float>(10.0 * (1.0 + 0.2 * i));
        object->scaling.set(size, size, size);
        object->render(*device, t);
        device->popMatrix();
    }

    if (object2) {
        object2->scaling.set(50, 50, 50);
        object2->render(*device, t);
    }

    // The particle column: about +-6.55 high; its width grows without bound as band 1 nears
    // 8/60 and shrinks again above it. Fresh positions every frame.
    double g = (8.0 - 60.0 * s[1]) * 20000.0;
    // If s[1] is exactly 8/60, g becomes 0. The guard substitutes 0.01, so l stays finite at 100.
    if (std::fabs(g) < 1e-7) g = 0.01;
    // For example, with s[1] = 0, g = 160000 and l = 6.25e-6.
    const double l = 1.0 / g;
    const int count = particles->getCount();
    for (int j = 0; j < count; ++j) {
        // Each particle takes six numbers from the shared generator per frame. The particle count
        // therefore shifts the sequence that every other user of the generator sees.
        const int r1 = random.next(), r2 = random.next(), r3 = random.next();
        const int r4 = random.next(), r5 = random.next(), r6 = random.next();
        particles->setPosition(j, static_cast<float>(r5 * l - r6 * l),
                               static_cast<float>(0.0002 * r3 - 0.0002 * r4),
                               static_cast<float>(r1 * l - r2 * l));
    }
    particles->render(*device, t);
}
