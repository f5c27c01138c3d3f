// Scene nodes on the recording device: transforms, motions, the mesh object's drawing
// order, the particle cloud's point sprites, and the particle mesh object's forwarding.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/Material.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "scene/MeshObject.h"
#include "scene/Motion.h"
#include "scene/ParticleCloud.h"
#include "scene/ParticleMeshObject.h"
#include "scene/SceneNode.h"
#include "tests/support/RecordingDevice.h"

namespace {

using Lines = std::vector<std::string>;

// A node that logs its calls into the device's list, to show order and time.
class ProbeNode : public SceneNode {
public:
    // Logs "render <name> <time>" into the device's call list and records each update time, so the
    // tests can see order and the time passed down.
    explicit ProbeNode(const char* name) { setName(name); }
    // The cast expects a RecordingDevice; every test here passes one.
    void render(RenderDevice& device, float time) override {
        static_cast<RecordingDevice&>(device).calls.push_back("render " + getName() + " " +
                                                              std::to_string(time));
    }
    void update(float time) override { updates.push_back(time); }
    std::vector<float> updates;
};

// Builds a compiled motion with three channels set; the channels left unset keep their defaults.
std::unique_ptr<Motion> motion(const char* px, const char* oy, const char* sz) {
    auto m = std::make_unique<Motion>();
    m->setChannelText("position.x", px);
    m->setChannelText("orientation.y", oy);
    m->setChannelText("scaling.z", sz);
    m->compile();
    return m;
}

// The end is clamped to the list's size, so a short list gives fewer lines instead of reading past
// its end; from must not exceed the size.
Lines slice(const Lines& lines, size_t from, size_t count) {
    return Lines(lines.begin() + from, lines.begin() + std::min(lines.size(), from + count));
}

}  // namespace

// A plain SceneNode starts with scaling 0, the three drawable kinds with scaling 1. getMotion
// gives null for any index without a motion, including -1.
TEST(SceneNode, InitialTransformsAndMotions) {
    SceneNode plain;
    MeshObject mesh;
    ParticleCloud cloud(3, 1);
    ParticleMeshObject particles(3, 1);
    struct Case { const char* name; SceneNode* node; float scale; };
    for (const Case& c : {Case{"plain", &plain, 0}, Case{"mesh", &mesh, 1},
                          Case{"cloud", &cloud, 1}, Case{"particle mesh", &particles, 1}}) {
        SCOPED_TRACE(c.name);
        c.node->update(5);  // no motion: nothing changes
        EXPECT_EQ(c.node->position.x, 0);
        EXPECT_EQ(c.node->orientation.y, 0);
        EXPECT_EQ(c.node->scaling.x, c.scale);
        EXPECT_EQ(c.node->scaling.z, c.scale);
        EXPECT_EQ(c.node->getMotion(0), nullptr);
        EXPECT_EQ(c.node->getMotion(-1), nullptr);
    }

    // Two motions: only the first is used; the children follow with the same time.
    auto first = motion("t", "2*t", "3*t");
    auto second = motion("100", "100", "100");
    ProbeNode a("a"), b("b");
    // Only the first motion drives the node: at t = 2 it gives position.x 2, orientation.y 4 and
    // scaling.z 6, while scaling.x stays 1. Each child is updated once with the same time.
    mesh.addMotion(first.get());
    mesh.addMotion(second.get());
    mesh.addChild(&a);
    mesh.addChild(&b);
    mesh.update(2);
    EXPECT_EQ(mesh.position.x, 2);
    EXPECT_EQ(mesh.orientation.y, 4);
    EXPECT_EQ(mesh.scaling.z, 6);
    EXPECT_EQ(mesh.scaling.x, 1);
    EXPECT_EQ(mesh.getMotion(1), second.get());
    EXPECT_EQ(a.updates, std::vector<float>{2});
    EXPECT_EQ(b.updates, std::vector<float>{2});
}

TEST(SceneNode, PlainNodeDrawsItsChildrenOnlyAndMeshObjectDrawsInsideItsTransform) {
    RecordingDevice device;
    SceneNode root;
    ProbeNode a("a"), b("b");
    root.addChild(&a);
    root.addChild(&b);
    root.position.set(9, 9, 9);
    // A plain node emits no transform even with its position set to 9, 9, 9; it only draws its
    // children.
    root.render(device, 1.5f);
    EXPECT_EQ(device.calls, (Lines{"render a 1.500000", "render b 1.500000"}));

    Mesh mesh(3, 1);
    mesh.setPolygon(0, 0, 1, 2);
    Material material;
    MeshObject object;
    object.setMesh(&mesh);
    object.setMaterial(&material);
    object.position.set(1, 2, 3);
    object.orientation.set(10, 20, 30);
    object.scaling.set(4, 5, 6);
    object.addChild(&a);
    device.clear();
    object.render(device, 0.25f);
    const Lines& calls = device.calls;
    // A MeshObject pushes a matrix and applies its transform before drawing: rotations about x,
    // then y, then z, in degrees, then scale. The draw call is ninth from the end, so six calls
    // follow it before the children, which are drawn inside the transform before the pop.
    ASSERT_GE(calls.size(), 10u);
    EXPECT_EQ(slice(calls, 0, 6),
              (Lines{"pushMatrix()", "translate(1,2,3)", "rotate(10,1,0,0)", "rotate(20,0,1,0)",
                     "rotate(30,0,0,1)", "scale(4,5,6)"}));
    EXPECT_EQ(calls[6], "disableCap(1)");  // drawMesh begins
    EXPECT_EQ(device.find("drawIndexedTriangles()"), static_cast<int>(calls.size()) - 9);
    EXPECT_EQ(slice(calls, calls.size() - 2, 2), (Lines{"render a 0.250000", "popMatrix()"}));
    // The device is pointed at the mesh's own vertex array.
    EXPECT_EQ(device.vertexPointer, mesh.getVertices());

    // No mesh: only the transform and the children. No material: the plain one (lit).
    MeshObject bare;
    bare.addChild(&b);
    device.clear();
    bare.render(device, 0);
    // With no mesh, only the transform and the children are emitted.
    EXPECT_EQ(device.calls, (Lines{"pushMatrix()", "translate(0,0,0)", "rotate(0,1,0,0)",
                                   "rotate(0,0,1,0)", "rotate(0,0,0,1)", "scale(1,1,1)",
                                   "render b 0.000000", "popMatrix()"}));
    bare.setMesh(&mesh);
    device.clear();
    bare.render(device, 0);
    // With a mesh but no material, the draw enables lighting.
    EXPECT_GE(device.find("enableLighting()"), 0);
    EXPECT_GE(device.find("drawIndexedTriangles()"), 0);
}

TEST(SceneNode, MeshObjectOwnsWhatItIsGiven) {
    MeshObject object;
    auto mesh = std::make_unique<Mesh>(3, 1);
    Mesh* raw = mesh.get();
    // The unique_ptr overload takes ownership; the object hands back the same pointer.
    object.setMesh(std::move(mesh));
    EXPECT_EQ(object.getMesh(), raw);
    object.setTextureCoordinates(std::vector<Vec2>(3, Vec2(0.5f, 0.25f)));
    EXPECT_EQ(object.getTextureCoordinateCount(), 3);
    // Texture coordinates are writable through the getter, and changing one leaves the others as
    // set.
    object.getTextureCoordinates()[2].set(1, 1);
    EXPECT_EQ(object.getTextureCoordinates()[2].u, 1);
    EXPECT_EQ(object.getTextureCoordinates()[1].v, 0.25f);
}

// The upload under the RecordingDevice gives the texture name 1, which the expected bindTexture
// uses. The cloud sets the matrix mode and transform without push or pop, and draws its points in
// the diffuse colour as given, 255, 128, 0, without scaling it. The 1.5 given at construction
// appears as pointSize(3). Indices 2 and -1 lie outside a cloud of two and are ignored.
TEST(ParticleCloud, DrawsPointSpritesInTheUnscaledDiffuseColour) {
    RecordingDevice device;
    setCurrentDevice(&device);
    Texture texture(std::make_unique<Image>(1, 1), false);
    texture.upload();  // name 1
    setCurrentDevice(nullptr);

    Material material;
    material.diffuse.set(255, 128, 0);
    material.addLayer(&texture, kLayerAdditive, 0);
    ParticleCloud cloud(2, 1.5f);
    cloud.setPosition(0, 1, 2, 3);
    cloud.setPosition(1, -1, -2, -3);
    cloud.setPosition(2, 9, 9, 9);   // outside: ignored
    cloud.setPosition(-1, 9, 9, 9);  // outside: ignored
    cloud.setMaterial(&material);
    cloud.position.set(0, 0, -5);
    ProbeNode child("child");
    cloud.addChild(&child);

    const Lines expected = {
        "setMatrixMode(0)", "translate(0,0,-5)", "rotate(0,1,0,0)", "rotate(0,0,1,0)",
        "rotate(0,0,0,1)", "scale(1,1,1)", "texEnvi(0,0,1)", "setBlendFunc(0,0)",
        "enableBlending()", "disableCulling()", "enableDepthTest()", "depthMask(0)",
        "disableLighting()", "setActiveTextureUnit(0)", "bindTexture(1)", "enableCap(3)",
        "texEnvi(1,1,1)", "pointSize(3)", "pointParameterfv(0,1,2,3)", "color3f(255,128,0)",
        "begin(1)", "vertex3f(1,2,3)", "vertex3f(-1,-2,-3)", "end()", "texEnvi(1,1,0)",
        "disableCap(3)"};
    device.clear();
    cloud.render(device, 0);
    EXPECT_EQ(device.calls, expected);  // children are not drawn
    EXPECT_EQ(cloud.getCount(), 2);

    // No texture layer: untextured points instead of a bind.
    Material bare;
    // Without a texture layer, disableTexture(0) takes the place of the bind at index 14. The
    // colour still lands at index 19 and is the default black.
    cloud.setMaterial(&bare);
    device.clear();
    cloud.render(device, 0);
    EXPECT_EQ(device.count("bindTexture("), 0);
    EXPECT_EQ(device.calls[14], "disableTexture(0)");
    EXPECT_EQ(device.calls[19], "color3f(0,0,0)");

    // Negative count: an empty cloud that still draws an empty point list.
    ParticleCloud none(-4, 1);
    // A negative count gives an empty cloud, but render still opens and closes a point list.
    EXPECT_EQ(none.getCount(), 0);
    device.clear();
    none.render(device, 0);
    EXPECT_EQ(device.count("vertex3f("), 0);
    EXPECT_EQ(device.count("begin("), 1);
}

// setMaterial and addMotion go to the inner cloud; the object's own material stays null. update(7)
// moves the cloud, not the object, and leaves the object's children untouched. Render starts with
// color3f(100,100,100) and then the cloud's calls, which puts the cloud's colour at index 20, one
// later than in a bare cloud; children are never drawn.
TEST(ParticleMeshObject, ForwardsToItsCloudAndIgnoresItsOwnChildren) {
    RecordingDevice device;
    Material material;
    material.diffuse.set(1, 2, 3);
    ParticleMeshObject object(1, 2);
    object.setMaterial(&material);
    EXPECT_EQ(object.getCloud()->getMaterial(), &material);
    EXPECT_EQ(object.getMaterial(), nullptr);

    auto m = motion("t", "0", "1");
    object.addMotion(m.get());
    EXPECT_EQ(object.getCloud()->getMotion(0), m.get());
    EXPECT_EQ(object.getMotion(0), m.get());
    ProbeNode child("child");
    object.addChild(&child);
    object.update(7);
    EXPECT_EQ(object.getCloud()->position.x, 7);
    EXPECT_EQ(object.position.x, 0);
    EXPECT_TRUE(child.updates.empty());

    object.render(device, 0);
    ASSERT_FALSE(device.calls.empty());
    EXPECT_EQ(device.calls[0], "color3f(100,100,100)");
    EXPECT_EQ(device.calls[1], "setMatrixMode(0)");
    EXPECT_EQ(device.calls[2], "translate(7,0,0)");
    EXPECT_EQ(device.find("color3f(1,2,3)"), 20);
    EXPECT_EQ(device.count("render child"), 0);
}
