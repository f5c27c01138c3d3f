// Mesh: the one-pass normal build against the per-vertex search it replaces, the rebuilt
// triangle lists, finite normals where there is no direction, and the setters' bounds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "render/Mesh.h"
#include "support/QuadraticNormals.h"
#include "tests/support/OutputCapture.h"

namespace {

bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
const Vec3 kFallback(Mesh::kFallbackNormalX, Mesh::kFallbackNormalY, Mesh::kFallbackNormalZ);

// A random mesh: indices drawn from the first usedVertices vertices only (the rest stay
// unused), with some triangles naming a vertex twice or three times.
Mesh randomMesh(std::mt19937& rng, int vertexCount, int usedVertices, int polygonCount) {
    Mesh mesh(vertexCount, polygonCount);
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
    std::uniform_int_distribution<int> index(0, usedVertices - 1);
    std::uniform_int_distribution<int> shape(0, 9);
    for (int i = 0; i < vertexCount; ++i) mesh.setVertex(i, coord(rng), coord(rng), coord(rng));
    for (int j = 0; j < polygonCount; ++j) {
        int a = index(rng), b = index(rng), c = index(rng);
        switch (shape(rng)) {
            case 0: b = a; break;
            case 1: c = b; break;
            case 2: c = a; break;
            case 3: b = c = a; break;
            default: break;
        }
        mesh.setPolygon(j, a, b, c);
    }
    return mesh;
}

void expectMatchesReference(Mesh& mesh) {
    const QuadraticNormals ref(mesh.getVertices(), mesh.getVertexCount(), mesh.getPolygons(),
                               mesh.getPolygonCount());
    for (int j = 0; j < mesh.getPolygonCount(); ++j)
        ASSERT_TRUE(sameBits(mesh.getFaceNormals()[j], ref.faceNormals[j])) << "face " << j;
    const Mesh::VertexPolygons& lists = mesh.getVertexPolygons();
    ASSERT_EQ(lists.size(), mesh.getVertexCount());
    for (int i = 0; i < mesh.getVertexCount(); ++i) {
        const Vec3& n = mesh.getVertexNormals()[i];
        if (finite(ref.vertexNormals[i]))
            ASSERT_TRUE(sameBits(n, ref.vertexNormals[i]))
                << "vertex " << i << ": " << n.x << " " << n.y << " " << n.z << " vs "
                << ref.vertexNormals[i].x << " " << ref.vertexNormals[i].y << " "
                << ref.vertexNormals[i].z;
        else
            ASSERT_TRUE(sameBits(n, kFallback)) << "vertex " << i << " without a direction";
        ASSERT_EQ(std::vector<int>(lists[i].begin(), lists[i].end()), ref.vertexPolygons[i])
            << "list of vertex " << i;
    }
}

}  // namespace

TEST(MeshNormals, OnePassIsBitIdenticalToTheSearchOnRandomMeshes) {
    std::mt19937 rng(8);
    struct Case { int vertices, used, polygons; };
    const Case cases[] = {{1, 1, 1}, {3, 3, 1}, {10, 4, 30}, {50, 40, 200}, {300, 200, 900},
                          {1000, 1000, 400}};
    for (const Case& c : cases) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(testing::Message() << c.vertices << " vertices, " << c.polygons
                                            << " triangles, round " << round);
            Mesh mesh = randomMesh(rng, c.vertices, c.used, c.polygons);
            mesh.computeNormals();
            expectMatchesReference(mesh);
        }
    }
}

TEST(MeshNormals, UpdateAfterMovingVerticesMatchesAFreshComputation) {
    std::mt19937 rng(9);
    Mesh mesh = randomMesh(rng, 200, 150, 500);
    mesh.computeNormals();
    std::uniform_real_distribution<float> wobble(0.5f, 1.5f);
    for (int i = 0; i < mesh.getVertexCount(); ++i) mesh.getVertices()[i].multiply(wobble(rng));
    mesh.updateNormals();
    expectMatchesReference(mesh);
}

TEST(MeshNormals, SecondComputationRebuildsTheListsAndGivesTheSameNormals) {
    std::mt19937 rng(10);
    Mesh mesh = randomMesh(rng, 40, 30, 120);
    mesh.computeNormals();
    const std::vector<Vec3> first(mesh.getVertexNormals(), mesh.getVertexNormals() + 40);
    std::vector<int> sizes;
    for (int i = 0; i < 40; ++i) sizes.push_back(mesh.getVertexPolygons()[i].size());

    mesh.computeNormals();
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(mesh.getVertexPolygons()[i].size(), sizes[i]) << "vertex " << i;
        EXPECT_TRUE(sameBits(mesh.getVertexNormals()[i], first[i])) << "vertex " << i;
    }
    expectMatchesReference(mesh);
}

TEST(MeshNormals, SmallMeshesGiveTheExpectedDirections) {
    // One triangle in the XY plane, counter-clockwise: everything points along +Z.
    Mesh one(3, 1);
    one.setVertex(1, 1, 0, 0);
    one.setVertex(2, 0, 1, 0);
    one.setPolygon(0, 0, 1, 2);
    one.computeNormals();
    EXPECT_TRUE(sameBits(one.getFaceNormals()[0], Vec3(0, 0, 1)));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameBits(one.getVertexNormals()[i], Vec3(0, 0, 1)));

    // Two triangles on a shared edge (0-1) folded 90 degrees: one in the XY plane of area 2
    // (face normal (0, 0, 4)), one in the XZ plane of area 1 (face normal (0, 2, 0)). The
    // shared vertices lean two to one towards +Z: (0, 1, 2) / sqrt(5).
    Mesh fold(4, 2);
    fold.setVertex(1, 2, 0, 0);
    fold.setVertex(2, 0, 2, 0);
    fold.setVertex(3, 0, 0, 1);
    fold.setPolygon(0, 0, 1, 2);
    fold.setPolygon(1, 0, 3, 1);
    fold.computeNormals();
    const float s = 1.0f / std::sqrt(5.0f);
    for (int i : {0, 1}) {
        EXPECT_NEAR(fold.getVertexNormals()[i].x, 0, 1e-6f);
        EXPECT_NEAR(fold.getVertexNormals()[i].y, s, 1e-6f);
        EXPECT_NEAR(fold.getVertexNormals()[i].z, 2 * s, 1e-6f);
    }

    // A triangle naming vertex 0 twice is listed once for it and, having no area, leaves it
    // without a direction; vertex 2 is used by no triangle: both get the fallback, while the
    // vertices of the two proper triangles point along +Z.
    Mesh odd(7, 3);
    odd.setVertex(1, 1, 0, 0);
    odd.setVertex(3, 0, 1, 0);
    odd.setVertex(4, 1, 1, 0);
    odd.setVertex(5, -1, 1, 0);
    odd.setVertex(6, 0, 2, 0);
    odd.setPolygon(0, 0, 0, 1);  // degenerate: zero face normal
    odd.setPolygon(1, 3, 4, 6);
    odd.setPolygon(2, 3, 6, 5);
    odd.computeNormals();
    EXPECT_EQ(odd.getVertexPolygons()[0].size(), 1);
    EXPECT_TRUE(sameBits(odd.getVertexNormals()[0], kFallback));
    EXPECT_TRUE(sameBits(odd.getVertexNormals()[2], kFallback));
    for (int i : {3, 4, 5, 6}) EXPECT_TRUE(sameBits(odd.getVertexNormals()[i], Vec3(0, 0, 1)));
    expectMatchesReference(odd);

    // The same triangle twice, facing both ways: the sums cancel everywhere.

    Mesh cancel(4, 2);
    cancel.setVertex(1, 1, 0, 0);
    cancel.setVertex(2, 0, 1, 0);
    cancel.setPolygon(0, 0, 1, 2);
    cancel.setPolygon(1, 0, 2, 1);  // the same triangle facing the other way
    cancel.computeNormals();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(sameBits(cancel.getVertexNormals()[i], kFallback));
    cancel.updateNormals();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(sameBits(cancel.getVertexNormals()[i], kFallback));
}

TEST(MeshNormals, NonFinitePositionsNeverGiveNonFiniteNormals) {
    Mesh mesh(3, 1);
    mesh.setVertex(0, NAN, 0, 0);
    mesh.setVertex(1, 1, INFINITY, 0);
    mesh.setPolygon(0, 0, 1, 2);
    mesh.computeNormals();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(finite(mesh.getVertexNormals()[i]));
}

TEST(MeshSetters, OutOfRangeWritesNothingAndSaysSo) {
    struct Case { const char* what; int vertex; int polygon, a, b, c; };
    const Case cases[] = {
        {"vertex -1", -1, 0, 0, 1, 2},   {"vertex = count", 3, 0, 0, 1, 2},
        {"triangle -1", 0, -1, 0, 1, 2}, {"triangle = count", 0, 1, 0, 1, 2},
        {"index a = count", 0, 0, 3, 1, 2}, {"index b -1", 0, 0, 0, -1, 2},
        {"index c huge", 0, 0, 0, 1, 1 << 30},
    };
    const char* line = "trying to set value of Vertex out of bounds!\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh(3, 1);
        mesh.setPolygon(0, 2, 1, 0);
        OutputCapture capture;
        const bool vertexCase = c.vertex != 0;
        if (vertexCase) mesh.setVertex(c.vertex, 7, 7, 7);
        else mesh.setPolygon(c.polygon, c.a, c.b, c.c);
        EXPECT_EQ(capture.err(), line);
        EXPECT_EQ(capture.out(), "");
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameBits(mesh.getVertices()[i], Vec3(0, 0, 0)));
        EXPECT_EQ(mesh.getPolygons()[0], 2);
        EXPECT_EQ(mesh.getPolygons()[1], 1);
        EXPECT_EQ(mesh.getPolygons()[2], 0);
    }
}

TEST(MeshSetters, FreshMeshAndAbsentArrays) {
    Mesh mesh(2, 2);
    EXPECT_EQ(mesh.getVertexCount(), 2);
    EXPECT_EQ(mesh.getPolygonCount(), 2);
    EXPECT_FALSE(mesh.isDynamic());
    EXPECT_EQ(mesh.getVertexPolygons().size(), 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(mesh.getPolygons()[k], 0);
    mesh.setDynamic(true);
    EXPECT_TRUE(mesh.isDynamic());

    // Nothing to hold: the arrays are absent and each getter warns once per call.
    Mesh empty(0, -4);
    OutputCapture capture;
    EXPECT_EQ(empty.getVertices(), nullptr);
    EXPECT_EQ(empty.getVertexNormals(), nullptr);
    EXPECT_EQ(empty.getPolygons(), nullptr);
    EXPECT_EQ(capture.err(),
              "WARNING: returning NULL value from Mesh::getVertices()!\n"
              "WARNING: returning NULL value from Mesh::getVertexNormals()!\n"
              "WARNING: returning NULL value from Mesh::getPolygons()!\n");
    empty.computeNormals();
    empty.updateNormals();
    EXPECT_EQ(empty.getPolygonCount(), 0);
}
