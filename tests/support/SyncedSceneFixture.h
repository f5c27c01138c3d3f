#pragma once
// Shared by the synced-scene tests: small objects and a texture on disk, the parameters of
// a scene (held here so the effect's pointers stay valid), a scene type fed with a spectrum
// of the test's choice, and the object transforms read back from a RecordingDevice.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "effects/FxSyncedScene.h"
#include "render/GLRenderDevice.h"
#include "support/HeadlessGL.h"
#include "support/SyncedSceneParams.h"
#include "framework/Output.h"
#include "support/OutputCapture.h"
#include "framework/RandomGenerator.h"
#include "scene/LwoWriter.h"

// A scene type whose spectrum is the test's.
template <typename Type>
class Fed : public Type {
public:
    std::array<float, FxSyncedScene::kSpectrumSize> spectrum{};
    // One frame at effect time t.
    void frame(float t) {
        this->localTime = t;
        this->render();
    }

protected:
    void readSpectrum(float* out) override {
        for (int i = 0; i < FxSyncedScene::kSpectrumSize; ++i) out[i] = spectrum[i];
    }
};

// Translation, rotation angles and scaling of one object draw.
struct ObjectDraw {
    float position[3];
    float orientation[3];
    float scaling[3];
};

// The object draws among the recorded calls: a MeshObject draw opens with pushMatrix(), then
// translate, the three rotates about X, Y, Z and scale.
inline std::vector<ObjectDraw> objectDraws(const std::vector<std::string>& calls) {
    std::vector<ObjectDraw> draws;
    for (std::size_t i = 1; i + 4 < calls.size(); ++i) {
        if (calls[i - 1] != "pushMatrix()") continue;
        ObjectDraw d;
        float axis[3];
        if (std::sscanf(calls[i].c_str(), "translate(%f,%f,%f)", &d.position[0], &d.position[1],
                        &d.position[2]) != 3)
            continue;
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            ok = ok && std::sscanf(calls[i + 1 + k].c_str(), "rotate(%f,%f,%f,%f)", &d.orientation[k],
                                   &axis[0], &axis[1], &axis[2]) == 4 && axis[k] == 1;
        }
        ok = ok && std::sscanf(calls[i + 4].c_str(), "scale(%f,%f,%f)", &d.scaling[0], &d.scaling[1],
                               &d.scaling[2]) == 3;
        if (ok) draws.push_back(d);
    }
    return draws;
}

// How many numbers the shared generator gave since it was seeded with seed (up to limit;
// -1 when it is not on that sequence).
inline long drawsSince(std::uint32_t seed, long limit = 100000) {
    RandomGenerator probe = sharedRandom();
    const int a = probe.next(), b = probe.next(), c = probe.next();
    RandomGenerator reference(seed);
    int w0 = reference.next(), w1 = reference.next(), w2 = reference.next();
    for (long k = 0; k <= limit; ++k) {
        if (w0 == a && w1 == b && w2 == c) return k;
        w0 = w1;
        w1 = w2;
        w2 = reference.next();
    }
    return -1;
}

// A folder of small objects and a texture, and the parameters every synced scene reads.
class SyncedSceneTest : public ::testing::Test, public SyncedSceneParams {
protected:
    void SetUp() override {
        char folder[] = "/tmp/vantarsyncedXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        // A cube of half-size 1, twelve triangles.
        LwoWriter cube;
        for (int p = 0; p < 8; ++p) cube.addPoint(p & 1 ? 1 : -1, p & 2 ? 1 : -1, p & 4 ? 1 : -1);
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) {
            cube.addPolygon({f[0], f[1], f[2]});
            cube.addPolygon({f[0], f[2], f[3]});
        }
        ASSERT_TRUE(cube.write(path("cube.lwo")));
        // A tetrahedron: every vertex on three of the four triangles.
        LwoWriter tetra;
        tetra.addPoint(1, 1, 1);
        tetra.addPoint(1, -1, -1);
        tetra.addPoint(-1, 1, -1);
        tetra.addPoint(-1, -1, 1);
        tetra.addPolygon({0, 1, 2});
        tetra.addPolygon({0, 3, 1});
        tetra.addPolygon({0, 2, 3});
        tetra.addPolygon({1, 3, 2});
        ASSERT_TRUE(tetra.write(path("tetra.lwo")));
        // A sphere of radius 1: 6 bands of 12 quads, two triangles each, wound outwards.
        LwoWriter sphere;
        const int stacks = 6, slices = 12;
        for (int a = 0; a <= stacks; ++a) {
            const double theta = M_PI * a / stacks;
            for (int b = 0; b < slices; ++b) {
                const double phi = 2 * M_PI * b / slices;
                sphere.addPoint(static_cast<float>(std::sin(theta) * std::cos(phi)),
                                static_cast<float>(std::cos(theta)),
                                static_cast<float>(std::sin(theta) * std::sin(phi)));
            }
        }
        for (int a = 0; a < stacks; ++a) {
            for (int b = 0; b < slices; ++b) {
                const int p00 = a * slices + b, p01 = a * slices + (b + 1) % slices;
                const int p10 = p00 + slices, p11 = p01 + slices;
                sphere.addPolygon({p00, p01, p11});
                sphere.addPolygon({p00, p11, p10});
            }
        }
        ASSERT_TRUE(sphere.write(path("sphere.lwo")));
        // An object with no points at all.
        ASSERT_TRUE(LwoWriter().write(path("empty.lwo")));
        // A 2 x 2 white picture.
        std::FILE* file = std::fopen(path("dot.tga").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0};
        std::fwrite(header, 1, sizeof header, file);
        const unsigned char white[4] = {255, 255, 255, 255};
        for (int i = 0; i < 4; ++i) std::fwrite(white, 1, 4, file);
        std::fclose(file);

        object = path("cube.lwo");
        particleFilename = path("dot.tga");
    }
    void TearDown() override {
        for (const char* name : {"cube.lwo", "tetra.lwo", "sphere.lwo", "empty.lwo", "dot.tga"})
            std::remove(path(name).c_str());
        std::remove(folder_.c_str());
    }
    std::string path(const char* name) const { return folder_ + "/" + name; }

    // Gives effect every parameter of a synced scene and of the tunnel, then runs init
    // with its output captured into initOutput.
    void setUp(FxSyncedScene& effect) {
        give(effect);
        OutputCapture capture;
        effect.init();
        initOutput = capture.err();
    }

    std::string folder_;
    std::string initOutput;  // standard error of the last init
};

// The same with a small headless GL context (64 x 48) and a GLRenderDevice made current, for
// tests that draw the scenes for real; skipped where there is no headless OpenGL.
class SyncedSceneGLTest : public SyncedSceneTest {
protected:
    void SetUp() override {
        SyncedSceneTest::SetUp();
        gl_ = std::make_unique<HeadlessGL>(64, 48);
        if (!gl_->ok()) GTEST_SKIP() << "no headless OpenGL: " << gl_->error();
        device_ = std::make_unique<GLRenderDevice>();
        setCurrentDevice(device_.get());
    }
    void TearDown() override {
        setCurrentDevice(nullptr);
        device_.reset();
        gl_.reset();
        SyncedSceneTest::TearDown();
    }
    std::unique_ptr<HeadlessGL> gl_;
    std::unique_ptr<GLRenderDevice> device_;
};
