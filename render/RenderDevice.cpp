/*
 * Keeps the process's single device pointer in a file-local global.
 */
#include "render/RenderDevice.h"

namespace {
RenderDevice* g_device = nullptr;
}

RenderDevice* currentDevice() { return g_device; }
void setCurrentDevice(RenderDevice* device) { g_device = device; }
