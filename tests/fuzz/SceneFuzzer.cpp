// Arbitrary bytes as a scene file, read from memory in a folder that holds a small object
// ("o.lwo") and a small texture ("t.tga"), then updated and drawn at a few scene times on a
// device that reads every vertex, normal and texture coordinate an indexed draw names, so
// AddressSanitizer sees any index past the arrays.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "render/RenderDevice.h"
#include "scene/LwoWriter.h"
#include "scene/SceneScript.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RecordingDevice.h"

namespace {

class CheckingDevice : public RecordingDevice {
public:
    void setVertexPointer(const void* p, int components, int type, int stride) override {
        vertices_ = static_cast<const float*>(p);
    }
    void setNormalPointer(const void* p, int components, int type, int stride) override {
        normals_ = static_cast<const float*>(p);
    }
    void setTexCoordPointer(const void* p, int components, int type, int stride) override {
        coordinates_ = static_cast<const float*>(p);
    }
    void setIndexPointer(const void* p, int count, int type) override {
        indices_ = static_cast<const std::uint32_t*>(p);
        count_ = count;
    }
    void drawIndexedTriangles() override {
        volatile float sink = 0;
        for (int i = 0; i < count_; ++i) {
            const std::uint32_t v = indices_[i];
            if (vertices_) sink = sink + vertices_[3 * v] + vertices_[3 * v + 2];
            if (normals_) sink = sink + normals_[3 * v] + normals_[3 * v + 2];
            if (coordinates_) sink = sink + coordinates_[2 * v] + coordinates_[2 * v + 1];
        }
        vertices_ = normals_ = coordinates_ = nullptr;  // each draw sets its own
        indices_ = nullptr;
        count_ = 0;
        calls.clear();
    }

private:
    const float* vertices_ = nullptr;
    const float* normals_ = nullptr;
    const float* coordinates_ = nullptr;
    const std::uint32_t* indices_ = nullptr;
    int count_ = 0;
};

void writeFixtures() {
    static bool written = false;
    if (written) return;
    written = true;
    LwoWriter object;
    object.addPoint(0, 0, 3);
    object.addPoint(3, 4, 0);
    object.addPoint(1, 1, 0);
    object.addPoint(0, 0, 0);
    object.addPolygon({0, 1, 2});
    object.addPolygon({0, 1, 2, 3});
    object.write("o.lwo");
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 1;
    tga[14] = 1;
    tga[16] = 32;
    tga += std::string("\x10\x20\x30\xFF", 4);
    fuzz::writeFile("t.tga", reinterpret_cast<const std::uint8_t*>(tga.data()), tga.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InWorkFolder here;
    writeFixtures();
    OutputCapture quiet;
    CheckingDevice device;
    setCurrentDevice(&device);
    {
        Scene scene;
        SceneScript::readText("fuzz.txt", std::string(reinterpret_cast<const char*>(data), size), scene);
        for (float t : {0.0f, 1.5f, 1000.0f}) {
            scene.camera->update(t);
            scene.root->update(t);
            scene.camera->render(device, t);
            device.calls.clear();
        }
    }
    setCurrentDevice(nullptr);
    return 0;
}
