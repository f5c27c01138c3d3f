// Scenes drawn on a real (headless) GL context and read back: lighting, sphere mapping,
// additive transparency, point sprites where the projection puts them, and a child's place
// under a rotated parent.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "render/GlExtensions.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "scene/Camera.h"
#include "scene/MeshObject.h"
#include "scene/ParticleCloud.h"
#include "scene/SceneNode.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/OutputCapture.h"

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 96;

// A square in the plane z, from -half to half, facing -Z (towards a camera on the -Z side).
std::unique_ptr<Mesh> square(float half, float z) {
    auto mesh = std::make_unique<Mesh>(4, 2);
    mesh->setVertex(0, -half, -half, z);
    mesh->setVertex(1, half, -half, z);
    mesh->setVertex(2, half, half, z);
    mesh->setVertex(3, -half, half, z);
    // Seen from -Z the x axis runs right to left, so this order is counter-clockwise there.
    mesh->setPolygon(0, 0, 2, 1);
    mesh->setPolygon(1, 0, 3, 2);
    mesh->computeNormals();
    return mesh;
}

int brightness(const std::array<std::uint8_t, 4>& p) { return p[0] + p[1] + p[2]; }

class SceneRenderTest : public HeadlessDeviceTest {
public:
    SceneRenderTest() : HeadlessDeviceTest(kWidth, kHeight) {}

protected:
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(loadGlExtensions());
        camera.setRoot(&root);
        camera.setClearFlag(true);
        camera.position.set(0, 0, -3);
        camera.up.set(0, 1, 0);
    }

    void renderFrame() {
        OutputCapture quiet;  // "clearing" lines
        camera.render(*device_, 0);
        glFinish();
    }

    // Window pixel of world point p seen by the camera at (0, 0, -d) looking along +Z.
    static void project(float x, float y, float z, float d, int* px, int* py) {
        const double ndcX = -x / (4.0 / 3.0) / (z + d);
        const double ndcY = y / (z + d);
        *px = static_cast<int>((ndcX + 1) / 2 * kWidth);
        *py = static_cast<int>((ndcY + 1) / 2 * kHeight);
    }

    Camera camera;
    SceneNode root;
};

}  // namespace

TEST_F(SceneRenderTest, LitSphereShadesFromLightToDark) {
    auto mesh = makeSphere(24, 48);
    Material material;
    material.flags = kMaterialLit | kMaterialSmooth;
    material.diffuse.set(255, 255, 255);
    MeshObject ball;
    ball.setMesh(mesh.get());
    ball.setMaterial(&material);
    root.addChild(&ball);
    renderFrame();

    // GL_LIGHT0 shines from the viewer: brightest in the middle, darker towards the rim.
    const int cx = kWidth / 2, cy = kHeight / 2;
    int radius = 0;
    project(1, 0, 0, 3, &radius, &radius);  // only for the size: the rim along x
    const int rim = std::abs(radius - cx);
    ASSERT_GT(rim, 10);
    const int centre = brightness(gl().readPixel(cx, cy));
    EXPECT_GT(centre, 3 * 200);
    int previous = centre + 1;
    for (int step = 1; step <= 4; ++step) {
        const int here = brightness(gl().readPixel(cx + rim * step / 5, cy));
        EXPECT_LT(here, previous) << "step " << step;
        previous = here;
    }
    // Seen from 3 units the rim's normals still face the light at about 20 degrees, so the
    // edge is dimmer, not black.
    EXPECT_LT(brightness(gl().readPixel(cx + rim * 19 / 20, cy)), centre * 3 / 4);
    EXPECT_EQ(brightness(gl().readPixel(2, 2)), 0) << "background";
}

TEST_F(SceneRenderTest, SphereMappedObjectShowsItsTexture) {
    // 4 x 4 texels: the inner 2 x 2 red, the ring around them blue.
    std::vector<std::uint32_t> pixels(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[y * 4 + x] = (x == 1 || x == 2) && (y == 1 || y == 2) ? 0xFF0000FFu : 0xFFFF0000u;
    Texture texture(std::make_unique<Image>(4, 4, pixels), false);
    ASSERT_NE(texture.upload(), 0u);

    auto mesh = makeSphere(24, 48);
    Material material;
    material.diffuse.set(255, 255, 255);
    material.addLayer(&texture, kLayerModulating, 1);
    MeshObject ball;
    ball.setMesh(mesh.get());
    ball.setMaterial(&material);
    root.addChild(&ball);
    renderFrame();

    // Facing the viewer, the sphere map reads the texture's middle; towards the rim its edge.
    const auto middle = gl().readPixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(middle[2], 60);
    int rimX = 0, unused = 0;
    project(0.97f, 0, 0, 3, &rimX, &unused);
    const auto edge = gl().readPixel(rimX, kHeight / 2);
    EXPECT_GT(edge[2], 150) << int(edge[0]) << " " << int(edge[1]) << " " << int(edge[2]);
    EXPECT_LT(edge[0], 100);
}

TEST_F(SceneRenderTest, TransparentObjectAddsToWhatIsBehind) {
    auto back = square(1, 1);
    auto front = square(0.5f, 0);
    Material opaque;
    opaque.diffuse.set(100, 0, 0);
    Material glow;
    glow.flags = kMaterialTransparent;
    glow.diffuse.set(0, 100, 40);
    MeshObject behind, before;
    behind.setMesh(back.get());
    behind.setMaterial(&opaque);
    before.setMesh(front.get());
    before.setMaterial(&glow);
    root.addChild(&behind);
    root.addChild(&before);
    renderFrame();

    const auto overlap = gl().readPixel(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(overlap[0], 100, 2);
    EXPECT_NEAR(overlap[1], 100, 2);
    EXPECT_NEAR(overlap[2], 40, 2);
    int x = 0, y = 0;
    project(0.8f, 0, 1, 3, &x, &y);  // on the back square only
    const auto backOnly = gl().readPixel(x, y);
    EXPECT_NEAR(backOnly[0], 100, 2);
    EXPECT_EQ(backOnly[1], 0);
}

TEST_F(SceneRenderTest, ParticleSpritesLandWhereTheProjectionPutsThem) {
    camera.position.set(0, 0, -10);
    Material material;  // no layer: untextured
    material.diffuse.set(1, 1, 1);  // bytes as floats: saturates to white
    ParticleCloud cloud(3, 40);
    const float points[3][3] = {{2, 1, 0}, {-3, -2, 0}, {0, 3, 4}};
    for (int i = 0; i < 3; ++i) cloud.setPosition(i, points[i][0], points[i][1], points[i][2]);
    cloud.setMaterial(&material);
    root.addChild(&cloud);
    renderFrame();

    for (const auto& p : points) {
        int x = 0, y = 0;
        project(p[0], p[1], p[2], 10, &x, &y);
        SCOPED_TRACE(testing::Message() << "point at pixel " << x << ", " << y);
        EXPECT_EQ(brightness(gl().readPixel(x, y)), 3 * 255);
        if (p[0] == 0) continue;
        int mx = 0, my = 0;
        project(-p[0], p[1], p[2], 10, &mx, &my);  // its mirror image holds nothing
        EXPECT_EQ(brightness(gl().readPixel(mx, my)), 0);
    }
}

TEST_F(SceneRenderTest, ChildIsPlacedInsideItsParentsTransform) {
    // A parent at (5, 0, 0) turned 90 degrees about Z puts a child at (0, 2, 0) at (3, 0, 0).
    class Probe : public SceneNode {
    public:
        void render(RenderDevice& device, float) override {
            device.pushMatrix();
            applyTransform(device);
            glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
            device.popMatrix();
        }
        float matrix[16] = {};
    };
    device_->setMatrixMode(kModelView);
    device_->loadIdentity();
    MeshObject parent;
    parent.position.set(5, 0, 0);
    parent.orientation.set(0, 0, 90);
    Probe child;
    child.scaling.set(1, 1, 1);
    child.position.set(0, 2, 0);
    parent.addChild(&child);
    parent.render(*device_, 0);
    EXPECT_NEAR(child.matrix[12], 3, 1e-5);
    EXPECT_NEAR(child.matrix[13], 0, 1e-5);
    EXPECT_NEAR(child.matrix[14], 0, 1e-5);
}
