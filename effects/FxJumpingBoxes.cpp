/*
 * Sets up four cameras, alternating offset-dolly and orbit paths. Each frame it draws the object
 * twice per band, once above the x axis and once mirrored below it.
 */
#include "effects/FxJumpingBoxes.h"

#include "effects/OffsetDollyCamera.h"
#include "effects/OrbitCamera.h"
#include "render/RenderDevice.h"
#include "scene/MeshObject.h"

void FxJumpingBoxes::setupCameras() {
    cameras.push_back(
        std::make_unique<OffsetDollyCamera>(0.0f, Vec3(1, 9, 12), Vec3(0.5f, -0.5f, 0.5f), 50.0f));
    cameras.push_back(std::make_unique<OrbitCamera>(30.0f, 15.0f, 2.0f));
    cameras.push_back(
        std::make_unique<OffsetDollyCamera>(0.0f, Vec3(1, 9, 12), Vec3(-0.3f, -0.8f, 0.3f), 50.0f));
    cameras.push_back(std::make_unique<OrbitCamera>(15.0f, -15.0f, 1.0f));
    currentCamera = 0;
}

void FxJumpingBoxes::drawScene(const float* s, float t) {
    if (switchDue(s, t)) {
        // Cuts step through the cameras in order, wrap from 3 back to 0, and record the time of
        // the cut.
        currentCamera = (currentCamera + 1) % static_cast<int>(cameras.size());
        switchTime = t;
    }
    RenderDevice* device = currentDevice();
    for (int i = 0; i < SyncRules::kBands; ++i) {
        // bounceBand runs for every band even when nothing can be drawn.
        const float h = bounceBand(i, s, t);  // the bands bounce whether or not they are drawn
        if (!object || device == nullptr) continue;
        // Band 0 sits at x = -40 and band 15 at x = 35, five units apart. The lower copy mirrors
        // the upper copy's height and spin.
        const float x = static_cast<float>(5 * i - 40);
        device->pushMatrix();
        object->position.set(x, 60.0f * h + 1.0f, 0);
        object->orientation.set(1000.0f * h, 0, 0);
        object->render(*device, t);
        object->position.set(x, -60.0f * h - 1.0f, 0);
        object->orientation.set(-1000.0f * h, 0, 0);
        object->render(*device, t);
        device->popMatrix();
    }
}
