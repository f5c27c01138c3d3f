// Material records and drawMesh: the exact device sequence for each kind of material, the
// exponent range, and what drawMesh does when the mesh gives it too little to draw.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "math/Vec2.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/OutputCapture.h"

namespace {

using Lines = std::vector<std::string>;

// Concatenates the expected-call fragments in the order given, so each case below reads as the
// exact device sequence drawMesh must produce, one fragment after another.
Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The fixed parts of every draw.
const Lines kStart = {"disableCap(1)", "enableNormalize()"};
// This is what a material with no texture layers gets in place of per-layer setup. Because whole
// vectors are compared, the order of calls within each fragment matters as much as which calls
// appear.
const Lines kNoLayers = {"disableTexture(0)", "disableTexture(1)"};
// Opaque state is used for every case without kMaterialTransparent. kTransparent below replaces it
// for the one case that sets that flag.
const Lines kOpaque = {"enableDepthTest()", "enableDepthWrite()", "enableCulling()",
                       "disableBlending()"};
const Lines kTransparent = {"disableCulling()", "enableDepthTest()", "disableDepthWrite()",
                            "enableBlending()", "setBlendFunc(0,0)"};
// The index pointer's first argument is 6, the three indices of each of the fixture's two
// triangles. The hollow-mesh test shows this argument drops to 0 when the mesh has no vertices.
const Lines kGeometry = {"setVertexPointer(3,0,0)", "setNormalPointer(3,0,0)",
                         "setIndexPointer(6,4)", "drawIndexedTriangles()"};
// The same reset of units 0 and 1 ends every draw, whether or not the material has layers.
const Lines kCleanUp = {"setActiveTextureUnit(0)", "disableTexGen()", "disableTexture(0)",
                        "setActiveTextureUnit(1)", "disableTexGen()", "disableTexture(1)"};

// Step 3 for one layer on unit `unit` with texture name `name`.
Lines layer(int unit, int name, bool environment, int envMode) {
    // Builds one layer's setup: it selects the unit, binds the texture name and points at the
    // caller's coordinates. The environment flag adds texgen, and an envMode of -1 leaves out the
    // env-mode call, which is how the unknown-blend case is expressed.
    Lines lines = {"setActiveTextureUnit(" + std::to_string(unit) + ")",
                   "bindTexture(" + std::to_string(name) + ")", "setTexCoordPointer(2,0,0)",
                   "enableBlending()", "blendFunc(0,0)"};
    if (environment) lines.push_back("enableTexGen(0)");
    if (envMode >= 0) lines.push_back("setTextureEnvMode(" + std::to_string(envMode) + ")");
    return lines;
}

// The fixture holds a two-triangle square and three uploaded textures. The recording device is
// installed as the current device before uploading, because an upload with no current device names
// nothing.
class MaterialDrawTest : public ::testing::Test {
protected:
    // Vertex 0 is never set and stays at the origin, since a fresh mesh starts with zeroed
    // vertices. Triangles (0,1,2) and (1,3,2) both lie in the z = 0 plane, so every computed
    // normal starts as (0,0,1).
    MaterialDrawTest() : mesh(4, 2) {
        setCurrentDevice(&device);
        mesh.setVertex(1, 1, 0, 0);
        mesh.setVertex(2, 0, 1, 0);
        mesh.setVertex(3, 1, 1, 0);
        mesh.setPolygon(0, 0, 1, 2);
        mesh.setPolygon(1, 1, 3, 2);
        mesh.computeNormals();
        for (int i = 0; i < 3; ++i) {
            textures.push_back(std::make_unique<Texture>(std::make_unique<Image>(2, 2), true));
            textures.back()->upload();  // names 1, 2, 3
        }
        // This drops the three upload calls, so the textures get names 1, 2 and 3 but the draws
        // start from an empty log.
        device.clear();
    }
    // Resets the current device so no later test keeps a pointer to this fixture's device, which
    // is destroyed with the fixture.
    ~MaterialDrawTest() override { setCurrentDevice(nullptr); }

    // Passes four coordinates, one per vertex, and returns the whole call log of a single draw.
    Lines draw(const Material& material) {
        device.clear();
        drawMesh(device, mesh, material, coordinates.data(), 4);
        return device.calls;
    }

    RecordingDevice device;
    Mesh mesh;
    std::vector<Vec2> coordinates = std::vector<Vec2>(4);
    std::vector<std::unique_ptr<Texture>> textures;
};

}  // namespace

TEST_F(MaterialDrawTest, SequencesForEachKindOfMaterial) {
    Material opaqueAdditive;
    // The third addLayer argument decides texgen: 1 produces enableTexGen(0) in the environment
    // case. The unit used is the layer's position in the list, not this argument.
    opaqueAdditive.addLayer(textures[0].get(), kLayerAdditive, 0);

    Material transparent;
    transparent.flags = kMaterialTransparent;

    Material litFlat;
    litFlat.flags = kMaterialLit;
    litFlat.ambient.set(255, 0, 0);
    litFlat.diffuse.set(0, 255, 0);
    litFlat.specular.set(0, 0, 255);
    litFlat.setExponent(40);

    Material litSmooth;
    // With no exponent set, the draw uses 20. Unset colours give zero components with alpha 1.
    litSmooth.flags = kMaterialLit | kMaterialSmooth;  // exponent never given

    Material unlit;
    unlit.diffuse.set(255, 128, 0);

    Material environment;
    environment.flags = kMaterialLit | kMaterialSmooth;
    environment.addLayer(textures[1].get(), kLayerModulating, 1);

    Material threeLayers;
    threeLayers.addLayer(textures[0].get(), kLayerReplacing, 0);
    threeLayers.addLayer(textures[1].get(), kLayerModulating, 1);
    threeLayers.addLayer(textures[2].get(), 7, 0);  // unknown blend: no env mode call

    // An unlit material with the default diffuse colour is drawn as (0,0,0) with lighting off.
    const Lines unlitBlack = {"disableCap(0)", "color3fv(0,0,0)", "disableLighting()"};
    struct Case { const char* name; const Material* material; Lines expected; };
    const Case cases[] = {
        {"opaque, one additive layer", &opaqueAdditive,
         join({kStart, layer(0, 1, false, kEnvAdd), kOpaque, unlitBlack, kGeometry, kCleanUp})},
        {"transparent", &transparent,
         join({kStart, kNoLayers, kTransparent, unlitBlack, kGeometry, kCleanUp})},
        {"lit flat", &litFlat,
         join({kStart, kNoLayers, kOpaque,
               {"setFlatShading()", "enableCap(2)", "enableLighting()", "disableCap(0)",
                "materialfv(0,1,0,0,1)", "materialfv(1,0,1,0,1)", "materialfv(2,0,0,1,1)",
                "materialf(3,40)"},
               kGeometry, kCleanUp})},
        {"lit smooth without exponent", &litSmooth,
         join({kStart, kNoLayers, kOpaque,
               {"setSmoothShading()", "enableCap(2)", "enableLighting()", "disableCap(0)",
                "materialfv(0,0,0,0,1)", "materialfv(1,0,0,0,1)", "materialfv(2,0,0,0,1)",
                "materialf(3,20)"},
               kGeometry, kCleanUp})},
        {"unlit diffuse 255 128 0", &unlit,
         join({kStart, kNoLayers, kOpaque,
               {"disableCap(0)", "color3fv(1,0.501961,0)", "disableLighting()"}, kGeometry,
               kCleanUp})},
        {"environment layer", &environment,
         join({kStart, layer(0, 2, true, kEnvModulate), kOpaque,
               {"setSmoothShading()", "enableCap(2)", "enableLighting()", "disableCap(0)",
                "materialfv(0,0,0,0,1)", "materialfv(1,0,0,0,1)", "materialfv(2,0,0,0,1)",
                "materialf(3,20)"},
               kGeometry, kCleanUp})},
        {"three layers", &threeLayers,
         join({kStart, layer(0, 1, false, kEnvReplace), layer(1, 2, true, kEnvModulate),
               layer(2, 3, false, -1), kOpaque, unlitBlack, kGeometry, kCleanUp})},
    };
    // The pointer checks confirm that drawMesh hands the device the mesh's own arrays. The
    // texture-coordinate pointer is set only when a layer exists, so it is checked only then.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw(*c.material), c.expected);
        EXPECT_EQ(device.vertexPointer, mesh.getVertices());
        EXPECT_EQ(device.normalPointer, mesh.getVertexNormals());
        EXPECT_EQ(device.indexPointer, mesh.getPolygons());
        if (c.material->getLayerCount() > 0) {
            EXPECT_EQ(device.texCoordPointer, coordinates.data());
        }
    }
}

// Lifting vertex 3 tilts triangle (1,3,2): its edges (0,1,1) and (-1,1,0) give the face normal
// (-1,-1,1). Vertex 3 belongs only to that triangle, so its normal z goes from 1 to 1/sqrt(3). A
// fresh mesh built from the moved positions must then match exactly.
TEST_F(MaterialDrawTest, DynamicMeshIsRenormalisedBeforeDrawing) {
    mesh.setDynamic(true);
    mesh.getVertices()[3].set(1, 1, 1);  // lift a corner: the second triangle tilts
    const Vec3 before = mesh.getVertexNormals()[3];
    draw(Material());
    EXPECT_NE(mesh.getVertexNormals()[3].z, before.z);

    Mesh reference(4, 2);
    for (int i = 0; i < 4; ++i) {
        const Vec3& v = mesh.getVertices()[i];
        reference.setVertex(i, v.x, v.y, v.z);
    }
    reference.setPolygon(0, 0, 1, 2);
    reference.setPolygon(1, 1, 3, 2);
    reference.computeNormals();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.getVertexNormals()[i].x, reference.getVertexNormals()[i].x);
        EXPECT_EQ(mesh.getVertexNormals()[i].z, reference.getVertexNormals()[i].z);
    }
}

// With no coordinates (count 0 and null) or too few (3 for 4 vertices), drawMesh points the device
// at its own zero-filled buffer and never at the caller's array.
TEST_F(MaterialDrawTest, MissingOrShortCoordinatesAreReplacedByZeros) {
    Material textured;
    textured.addLayer(textures[0].get(), kLayerModulating, 0);
    for (int count : {0, 3}) {
        SCOPED_TRACE(count);
        device.clear();
        drawMesh(device, mesh, textured, count ? coordinates.data() : nullptr, count);
        ASSERT_NE(device.texCoordPointer, nullptr);
        ASSERT_NE(device.texCoordPointer, coordinates.data());
        const Vec2* zeros = static_cast<const Vec2*>(device.texCoordPointer);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(zeros[i].u == 0 && zeros[i].v == 0);
    }
}

// The warnings come from the getters on the absent arrays. The index pointer must be the eighth
// call from the end, followed by drawIndexedTriangles and the six clean-up calls.
TEST_F(MaterialDrawTest, MeshWithoutVerticesDrawsNoIndices) {
    Mesh hollow(0, 2);
    device.clear();
    OutputCapture capture;  // the absent arrays' warnings
    drawMesh(device, hollow, Material(), nullptr, 0);
    EXPECT_EQ(device.find("setIndexPointer(0,4)"), static_cast<int>(device.calls.size()) - 8);
}

TEST(MaterialRecord, DefaultsExponentRangeAndBlendWords) {
    Material m;
    EXPECT_EQ(m.flags, 0);
    EXPECT_EQ(m.getLayerCount(), 0);
    EXPECT_FALSE(m.hasExponent());
    EXPECT_GE(m.getExponent(), Material::kMinExponent);
    EXPECT_LE(m.getExponent(), Material::kMaxExponent);

    struct Case { float given, kept; };
    // Exponents are clamped to the range 0 to 128, infinities go to the nearest end, and NaN
    // becomes kDefaultExponent. Any call to setExponent makes hasExponent true.
    const Case exponents[] = {{0, 0}, {50.5f, 50.5f}, {128, 128}, {-3, 0}, {500, 128},
                              {INFINITY, 128}, {-INFINITY, 0}, {NAN, Material::kDefaultExponent}};
    for (const Case& c : exponents) {
        m.setExponent(c.given);
        EXPECT_EQ(m.getExponent(), c.kept) << "given " << c.given;
        EXPECT_TRUE(m.hasExponent());
    }
    // A value written straight into the field is still clamped when drawn.
    m.exponent = 1000;
    m.flags = kMaterialLit;
    RecordingDevice device;
    Mesh mesh(3, 1);
    drawMesh(device, mesh, m, nullptr, 0);
    EXPECT_GE(device.find("materialf(3,128)"), 0);

    struct Word { const char* word; int blend; };
    // Only the exact lowercase words map to 0 and 1. Anything else, including "Additive", the
    // empty string and null, maps to 2.
    const Word words[] = {{"replacing", 0}, {"additive", 1}, {"modulating", 2}, {"Additive", 2},
                          {"", 2}, {"environment", 2}};
    for (const Word& w : words) EXPECT_EQ(TextureLayer::blendFromWord(w.word), w.blend) << w.word;
    EXPECT_EQ(TextureLayer::blendFromWord(nullptr), 2);

    // hasMappedLayer turns true only once a layer added with third argument 0 is present. addLayer
    // returns the stored layer, and getLayer gives null outside the range 0 to count-1.
    Material layered;
    EXPECT_FALSE(layered.hasMappedLayer());
    layered.addLayer(nullptr, kLayerAdditive, 1);
    EXPECT_FALSE(layered.hasMappedLayer());
    TextureLayer* second = layered.addLayer(nullptr, kLayerReplacing, 0);
    EXPECT_TRUE(layered.hasMappedLayer());
    EXPECT_EQ(layered.getLayer(1), second);
    EXPECT_EQ(layered.getLayer(2), nullptr);
    EXPECT_EQ(layered.getLayer(-1), nullptr);

    // The shared plain material is lit and smooth and has no layers.
    const Material& plain = Material::plain();
    EXPECT_EQ(plain.flags, kMaterialLit | kMaterialSmooth);
    EXPECT_EQ(plain.getLayerCount(), 0);
}
